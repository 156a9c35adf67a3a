// The abstract base of the small objects behind the exported functions: the
// summary and name-record fillers and the extension handle.
#pragma once

namespace velt {

class Worker {
 public:
  virtual ~Worker() = default;
};

// Registry ids the exported functions use as their vocabulary.
constexpr int kIdKeyUsage = 2;
constexpr int kIdBasicConstraints = 6;
constexpr int kIdCommonName = 180;
constexpr int kIdCountryName = 181;
constexpr int kIdOrganizationName = 182;
constexpr int kIdOrganizationalUnitName = 183;
constexpr int kIdTelephoneNumber = 185;
constexpr int kIdSha1 = 186;
constexpr int kIdRsaEncryption = 189;
constexpr int kIdLocalityName = 201;
constexpr int kIdEmailAddress = 202;
constexpr int kIdStateOrProvinceName = 222;
constexpr int kIdMd5 = 224;
constexpr int kIdGivenName = 289;
constexpr int kIdAlias = 290;

}  // namespace velt
