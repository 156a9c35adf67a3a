// A strict reader of the inspection's JSON documents for the fuzz targets:
// the whole text one JSON value (RFC 8259, nothing after it), strings of
// well-formed UTF-8 with no raw control characters and only the standard
// escapes, no object with a key twice, and the main shapes of the
// certificate schema (the members every parsed certificate has, with their
// types). It reads as it goes and keeps only the keys of the open objects,
// so a document of a hundred megabytes is checked in one pass.
#pragma once

#include <string>
#include <string_view>

namespace velt {
namespace fuzz {

// "" when text is a certificate document ({...} of
// writeCertificateMembers); else what is wrong and where.
std::string checkCertificateJson(std::string_view text);

// "" when text holds no control character but the newline and is
// well-formed UTF-8: what a terminal shows as it stands.
std::string checkPlainText(std::string_view text);

// A streamed document compared piece by piece with the whole one as it
// comes, so that it is never held: expectStream(whole), then a JsonWriter
// whose sink is streamPiece, then streamDiffers() says whether the pieces
// made anything but whole.
void expectStream(const std::string& whole);
void streamPiece(std::string_view piece);
bool streamDiffers();

}  // namespace fuzz
}  // namespace velt
