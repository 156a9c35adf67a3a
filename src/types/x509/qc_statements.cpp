#include "types/x509/qc_statements.h"

#include "primitives/asn1_bit_string.h"

namespace velt {

SemanticsInformation::SemanticsInformation() { declareTable(*this); }

int32_t SemanticsInformation::decodeContents(DecodeContext& dc, Asn1Value* context) {
  const int32_t status = Asn1Sequence::decodeContents(dc, context);
  if (status != 0) return status;
  // Either component may be left out, not both.
  return semanticsIdentifier.isPresent() || nameRegistrationAuthorities.isPresent() ? 0
                                                                                    : kMalformed;
}

Iso4217CurrencyCode::Iso4217CurrencyCode() { declareTable(*this); }

MonetaryValue::MonetaryValue() { declareTable(*this); }

PdsLocation::PdsLocation() { declareTable(*this); }

std::unique_ptr<Asn1Value> QcStatementInfo::newValue(Asn1Value* context) {
  // Inside a QCStatement the context is its identifier; a value decoded on
  // its own has none and is kept as it stands.
  const auto* id = dynamic_cast<const Asn1ObjectId*>(context);
  if (id && (id->equalsText(kQcsPkixSyntaxV1) || id->equalsText(kQcsPkixSyntaxV2)))
    return std::make_unique<SemanticsInformation>();
  if (id && id->equalsText(kQcLimitValue)) return std::make_unique<MonetaryValue>();
  if (id && id->equalsText(kQcRetentionPeriod)) return std::make_unique<Asn1Integer>();
  if (id && id->equalsText(kQcPds)) return std::make_unique<PdsLocations>();
  if (id && id->equalsText(kQcType)) return std::make_unique<QcTypes>();
  return std::make_unique<Asn1AnyValue>();
}

QcStatement::QcStatement() { attachTable(*this, &statementInfo); }

}  // namespace velt
