/*
 * Each constructor hands its new object to declareTable and presets no member value.
 */
#include "types/cms/signed_data.h"

namespace velt {

EncapsulatedContentInfo::EncapsulatedContentInfo() { declareTable(*this); }

SignedData::SignedData() { declareTable(*this); }

SignedDataContentInfo::SignedDataContentInfo() { declareTable(*this); }

}  // namespace velt
