// Parameters of the RC2 and RC5 block ciphers in CBC mode.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"

namespace velt {

//   RC2-CBC-Parameter ::= SEQUENCE {
//     rc2ParameterVersion  INTEGER OPTIONAL,
//     iv                   OCTET STRING (SIZE(8)) }
// The IV size is not checked.
class Rc2CbcParameter : public Asn1Sequence {
 public:
  Rc2CbcParameter();
  Asn1Integer& rc2ParameterVersion() { return rc2ParameterVersion_; }
  Asn1OctetString& iv() { return iv_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1Integer rc2ParameterVersion_;
  Asn1OctetString iv_;
};

template <>
struct ComponentTable<Rc2CbcParameter> {
  static constexpr auto kRows = std::make_tuple(
      Row<&Rc2CbcParameter::rc2ParameterVersion_>{"rc2ParameterVersion", Presence::kOptional},
      Row<&Rc2CbcParameter::iv_>{"iv"});
};

//   RC2Params ::= CHOICE {
//     msParameter       INTEGER,
//     rc2CBCParameter   RC2-CBC-Parameter }
// The bare INTEGER form is the one some producers write in place of the
// SEQUENCE; a fresh value holds the SEQUENCE form.
class Rc2Params : public Asn1Choice {
 public:
  Rc2Params();
  Asn1Integer& msParameter() { return msParameter_; }
  Rc2CbcParameter& rc2CbcParameter() { return rc2CbcParameter_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Asn1Integer msParameter_;
  Rc2CbcParameter rc2CbcParameter_;
};

template <>
struct ComponentTable<Rc2Params> {
  static constexpr auto kRows =
      std::make_tuple(Row<&Rc2Params::msParameter_>{"msParameter"},
                      Row<&Rc2Params::rc2CbcParameter_>{"rc2CBCParameter"});
};

// The RC5 version number, shown relative to its only defined value: it
// renders as an INTEGER holding its value minus 15, so v1-0 (16) shows 01.
class Rc5Version : public Asn1Integer {
 public:
  Rc5Version() = default;
  const char* render(ByteString& text, int indent) override;
};

//   RC5-CBC-Parameters ::= SEQUENCE {
//     version          INTEGER {v1-0(16)} (v1-0),
//     rounds           INTEGER (8..127),
//     blockSizeInBits  INTEGER (64 | 128),
//     iv               OCTET STRING OPTIONAL }
// No value constraint is checked.
class Rc5CbcParameters : public Asn1Sequence {
 public:
  Rc5CbcParameters();
  Rc5Version& version() { return version_; }
  Asn1Integer& rounds() { return rounds_; }
  Asn1Integer& blockSizeInBits() { return blockSizeInBits_; }
  Asn1OctetString& iv() { return iv_; }

 private:
  template <typename>
  friend struct ComponentTable;
  Rc5Version version_;
  Asn1Integer rounds_;
  Asn1Integer blockSizeInBits_;
  Asn1OctetString iv_;
};

template <>
struct ComponentTable<Rc5CbcParameters> {
  static constexpr auto kRows = std::make_tuple(
      Row<&Rc5CbcParameters::version_>{"version"}, Row<&Rc5CbcParameters::rounds_>{"rounds"},
      Row<&Rc5CbcParameters::blockSizeInBits_>{"blockSizeInBits"},
      Row<&Rc5CbcParameters::iv_>{"iv", Presence::kOptional});
};

}  // namespace velt
