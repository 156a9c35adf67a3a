// The qualified certificate statements extension (RFC 3739, section 3.2.6)
// with the statements of RFC 3739 and of the European qualified
// certificates (ETSI EN 319 412-5).
#pragma once

#include "primitives/asn1_integer.h"
#include "primitives/asn1_object_id.h"
#include "primitives/asn1_string.h"
#include "runtime/asn1_holder.h"
#include "runtime/asn1_list.h"
#include "runtime/asn1_sequence.h"
#include "runtime/type_and_value.h"
#include "types/x509/alt_names.h"
#include "types/x509/extension_support.h"

namespace velt {

// Dashed texts of the statement identifiers whose information is read.
constexpr const char kQcsPkixSyntaxV1[] = "1-3-6-1-5-5-7-11-1";
constexpr const char kQcsPkixSyntaxV2[] = "1-3-6-1-5-5-7-11-2";
constexpr const char kQcLimitValue[] = "0-4-0-1862-1-2";
constexpr const char kQcRetentionPeriod[] = "0-4-0-1862-1-3";
constexpr const char kQcPds[] = "0-4-0-1862-1-5";
constexpr const char kQcType[] = "0-4-0-1862-1-6";

// SemanticsInformation ::= SEQUENCE {
//   semanticsIdentifier         OBJECT IDENTIFIER OPTIONAL,
//   nameRegistrationAuthorities NameRegistrationAuthorities OPTIONAL }
//   -- at least one of them present
// NameRegistrationAuthorities ::= SEQUENCE SIZE (1..MAX) OF GeneralName
class SemanticsInformation : public Asn1Sequence {
 public:
  SemanticsInformation();
  [[nodiscard]] int32_t decodeContents(DecodeContext& dc, Asn1Value* context) override;
  Asn1ObjectId semanticsIdentifier;
  GeneralNames nameRegistrationAuthorities;
};

template <>
struct ComponentTable<SemanticsInformation> {
  static constexpr auto kRows = std::make_tuple(
      Row<&SemanticsInformation::semanticsIdentifier>{"semanticsIdentifier", Presence::kOptional},
      Row<&SemanticsInformation::nameRegistrationAuthorities>{"nameRegistrationAuthorities",
                                                              Presence::kOptional});
};

// Iso4217CurrencyCode ::= CHOICE {
//   alphabetic PrintableString (SIZE (3)),
//   numeric    INTEGER (1..999) }
// The sizes are the issuer's to keep; the values are read as they stand.
class Iso4217CurrencyCode : public Asn1Choice {
 public:
  Iso4217CurrencyCode();
  Asn1PrintableString alphabetic;
  Asn1Integer numeric;
};

template <>
struct ComponentTable<Iso4217CurrencyCode> {
  static constexpr auto kRows =
      std::make_tuple(Row<&Iso4217CurrencyCode::alphabetic>{"alphabetic"},
                      Row<&Iso4217CurrencyCode::numeric>{"numeric"});
};

// MonetaryValue ::= SEQUENCE {
//   currency Iso4217CurrencyCode,
//   amount   INTEGER,
//   exponent INTEGER }
// -- value = amount * 10^exponent
class MonetaryValue : public Asn1Sequence {
 public:
  MonetaryValue();
  Iso4217CurrencyCode currency;
  Asn1Integer amount;
  Asn1Integer exponent;
};

template <>
struct ComponentTable<MonetaryValue> {
  static constexpr auto kRows = std::make_tuple(Row<&MonetaryValue::currency>{"currency"},
                                                Row<&MonetaryValue::amount>{"amount"},
                                                Row<&MonetaryValue::exponent>{"exponent"});
};

// PdsLocation ::= SEQUENCE {
//   url      IA5String,
//   language PrintableString (SIZE (2)) }  -- ISO 639-1
class PdsLocation : public Asn1Sequence {
 public:
  PdsLocation();
  Asn1IA5String url;
  Asn1PrintableString language;
};

template <>
struct ComponentTable<PdsLocation> {
  static constexpr auto kRows = std::make_tuple(Row<&PdsLocation::url>{"url"},
                                                Row<&PdsLocation::language>{"language"});
};

// PdsLocations ::= SEQUENCE SIZE (1..MAX) OF PdsLocation
class PdsLocations : public NonEmptyListOf<PdsLocation> {};

// QcType ::= SEQUENCE OF OBJECT IDENTIFIER
//   -- id-etsi-qct-esign, id-etsi-qct-eseal, id-etsi-qct-web
class QcTypes : public ListOf<Asn1ObjectId> {};

// statementInfo ANY DEFINED BY statementId: SemanticsInformation for the
// two PKIX syntaxes, MonetaryValue for QcLimitValue, INTEGER for
// QcRetentionPeriod, PdsLocations for QcPDS, QcType for QcType; any other
// statement's information one element kept as it stands.
class QcStatementInfo : public Asn1OpenType {
 public:
  std::unique_ptr<Asn1Value> newValue(Asn1Value* context) override;
};

// QCStatement ::= SEQUENCE {
//   statementId   OBJECT IDENTIFIER,
//   statementInfo ANY DEFINED BY statementId OPTIONAL }
class QcStatement : public TypeAndValue {
 public:
  QcStatement();
  QcStatementInfo statementInfo;
};

template <>
struct ComponentTable<QcStatement> {
  static constexpr auto kRows =
      std::make_tuple(Row<&QcStatement::type_>{"w_statementId"},
                      Row<&QcStatement::statementInfo>{"w_statementInfo", Presence::kOptional});
};

// QCStatements ::= SEQUENCE OF QCStatement
class QcStatements : public ListOf<QcStatement> {};

}  // namespace velt
