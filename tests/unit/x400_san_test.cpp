// A certificate whose subject alternative name holds an X.400 address: the
// certificate decodes, and the general name inside the extension value
// decodes as an x400Address and renders the address.
#include <gtest/gtest.h>

#include "runtime/asn1_list.h"
#include "support/hex.h"
#include "types/x509/certificate.h"
#include "types/x509/general_name.h"

namespace velt {
namespace {

// Made with the openssl command line and the extension
// 2.5.29.17 = DER:30 08 A3 06 30 04 13 02 43 4E
// (GeneralNames { x400Address [3] IMPLICIT ORAddress {
//   built-in-standard-attributes { country CN } } }).
const char kX400SanCertificate[] =
    "308201533081faa003020102021441e69e057ea0b4966b03afa8fb3694549c1e403f300a06082a8648ce3d040302300f"
    "310d300b06035504030c0478343030301e170d3236313232323139303933365a170d3237303132313139303933365a30"
    "0f310d300b06035504030c04783430303059301306072a8648ce3d020106082a8648ce3d030107034200043bbda42bbb"
    "7ce69f6d06a98d9e970299b3d462a6f66121f9f6cbe42c92021d0e4c9d1d19a24dd97d4debb61c44a37bba03b68b06f3"
    "3c630b47836a46cd69524ba334303230110603551d11040a3008a30630041302434e301d0603551d0e041604146a9e1a"
    "c41b626707bd3476244f99b0500f18972f300a06082a8648ce3d0403020348003045022059e1b4f529215940e71d05fb"
    "792f24db9dab039b7b0f9fe2bf2949ba091ce02d022100f808ed3d593c1c481826464c6f9fbbd07b3bfabdcf72bd92e4"
    "3c6e94d1cf50cb"    ;

// GeneralNames ::= SEQUENCE OF GeneralName
class GeneralNames : public ListOf<GeneralName> {};

TEST(X400SubjectAltName, CertificateDecodesAndRendersTheAddress) {
  const std::vector<uint8_t> der = test::fromHex(kX400SanCertificate);
  Certificate cert;
  ASSERT_EQ(cert.decode(der.data(), static_cast<int32_t>(der.size()), nullptr, kFormatBinary), 0);
  const Extensions* extensions = cert.extensionList();
  ASSERT_NE(extensions, nullptr);
  Extension* san = extensions->findExtension("2-5-29-17");
  ASSERT_NE(san, nullptr);

  GeneralNames names;
  ASSERT_EQ(names.decode(san->extnValue.contents(), san->extnValue.contentLength(), nullptr,
                         kFormatBinary),
            0);
  ASSERT_EQ(names.count(), 1u);
  GeneralName* name = names.at(0);
  ASSERT_NE(name->x400Address(), nullptr);
  EXPECT_EQ(name->inner(), name->x400Address());
  EXPECT_TRUE(name->x400Address()->isPresent());

  ByteString text;
  name->render(text, 0);
  EXPECT_EQ(text.str(),
            "x400Address: \n"
            "   built_in_standard_attributes: \n"
            "      country_name: \n"
            "         iso_3166_alpha2_code: CN");

  // The extension value re-encodes to the octets it came from.
  names.computeLength();
  std::vector<uint8_t> again(static_cast<size_t>(names.encodedLength()));
  names.encode(again.data());
  EXPECT_EQ(again, test::fromHex("30 08 A3 06 30 04 13 02 43 4E"));
}

}  // namespace
}  // namespace velt
