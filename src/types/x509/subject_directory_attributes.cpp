/*
 * Ties each DirectoryAttribute to its component rows, neither marked optional.
 */
#include "types/x509/subject_directory_attributes.h"

namespace velt {

DirectoryAttribute::DirectoryAttribute() { declareTable(*this); }

}  // namespace velt
