// Parameters of the RC2 and RC5 block ciphers in CBC mode.
#pragma once

#include "primitives/asn1_bit_string.h"
#include "primitives/asn1_integer.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_sequence.h"

namespace velt {

class Rc2CbcParameter : public Asn1Sequence {
 public:
  Rc2CbcParameter();
  Asn1Integer& rc2ParameterVersion() { return rc2ParameterVersion_; }
  Asn1OctetString& iv() { return iv_; }

 private:
  Asn1Integer rc2ParameterVersion_;
  Asn1OctetString iv_;
};

class Rc2Params : public Asn1Choice {
 public:
  Rc2Params();
  Asn1Integer& msParameter() { return msParameter_; }
  Rc2CbcParameter& rc2CbcParameter() { return rc2CbcParameter_; }

 private:
  Asn1Integer msParameter_;
  Rc2CbcParameter rc2CbcParameter_;
};

// The RC5 version number, shown relative to its only defined value: it
// renders as an INTEGER holding its value minus 15, so v1-0 (16) shows 01.
class Rc5Version : public Asn1Integer {
 public:
  Rc5Version() = default;
  const char* render(ByteString& text, int indent) override;
};

class Rc5CbcParameters : public Asn1Sequence {
 public:
  Rc5CbcParameters();
  Rc5Version& version() { return version_; }
  Asn1Integer& rounds() { return rounds_; }
  Asn1Integer& blockSizeInBits() { return blockSizeInBits_; }
  Asn1OctetString& iv() { return iv_; }

 private:
  Rc5Version version_;
  Asn1Integer rounds_;
  Asn1Integer blockSizeInBits_;
  Asn1OctetString iv_;
};

}  // namespace velt
