// Tests of the object identifier registry: the fixed table, the lookups by
// id and by dashed text, and sharing the registry between threads.
#include "registry/oid_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace velt {
namespace {

// The lookup every caller could do without the text index: the first id
// below idBound() whose text equals, byte for byte.
int32_t scanForText(const OidRegistry& registry, const std::string& text) {
  // The holes read as empty, so an empty text would match at id 204 here, while idForText answers
  // -1. The callers below pass only non-empty texts, for which both must agree.
  for (int32_t id = 0; id < registry.idBound(); ++id) {
    if (text == registry.text(id)) {
      return id;
    }
  }
  return -1;
}

// Ids below idBound() that have no entry. The counts in the tests depend on this list: 320 ids
// less these 8 give 312 entries, so giving one of them an entry means changing the list and the
// counts together.
const int32_t kHoles[] = {204, 208, 209, 210, 211, 212, 214, 215};

// The bound is one past the highest id, 319, and not the number of entries. A loop over ids must
// run to idBound(), while a loop over table rows must run to oidTableSize().
TEST(OidRegistryTest, BoundAndCount) {
  const OidRegistry& registry = OidRegistry::instance();
  EXPECT_EQ(registry.idBound(), 320);
  EXPECT_EQ(registry.entryCount(), 312u);
  EXPECT_EQ(oidTableSize(), 312u);
  // The 8 is the number of ids in kHoles. The cast brings the signed bound to the unsigned type of
  // the count.
  EXPECT_EQ(static_cast<size_t>(registry.idBound()), registry.entryCount() + 8);
}

TEST(OidRegistryTest, InstanceIsOneObject) {
  // Identity is checked by address, since two separate registries with equal contents would answer
  // every lookup alike.
  const OidRegistry* first = &OidRegistry::instance();
  const OidRegistry* second = &OidRegistry::instance();
  EXPECT_EQ(first, second);
  // Asking again leaves the registry as it was: nothing is appended twice.
  EXPECT_EQ(second->entryCount(), 312u);
  EXPECT_EQ(second->idBound(), 320);
}

// The first and last id of every run of rows that follow one rule, the
// single rows around them, and the ids other parts of the system rely on.
TEST(OidRegistryTest, TextsAndNamesById) {
  struct Row {
    int32_t id;
    const char* name;
    const char* text;
  };
  // Checking both ends of a run shows a row lost or added inside it. Ids 26 to 108 end in arcs 0
  // to 82, and 108 - 26 is 82; ids 140 to 178 end in arcs 0 to 38. One row too many would shift
  // the last id away from its text.
  const Row rows[] = {
      {0, "id_ce", "2-5-29"},
      {1, "id_ce_subjectKeyIdentifier", "2-5-29-14"},
      {2, "id_ce_keyUsage", "2-5-29-15"},
      {6, "id_ce_basicConstraints", "2-5-29-19"},
      {8, "id_ce_cRLReason", "2-5-29-21"},
      {9, "id_ce_cRLDistributionPoints", "2-5-29-31"},
      {12, "id_ce_extKeyUsage", "2-5-29-37"},
      {13, "id_set", "2-23-42"},
      {14, "id_set_contentType", "2-23-42-0"},
      {24, "id_set_national", "2-23-42-10"},
      {25, "id_set_Japan", "2-23-42-10-392"},
      {26, "id_set_content_PANData", "2-23-42-0-0"},
      {108, "id_set_content_BCIDistributionTBS", "2-23-42-0-82"},
      {109, "id_set_fullName", "2-23-42-2-0"},
      {121, "id_set_passPhrase", "2-23-42-2-12"},
      {122, "id_set_attribute_cert", "2-23-42-3-0"},
      {125, "id_set_policy_root", "2-23-42-5-0"},
      {126, "id_set_hashedRootKey", "2-23-42-7-0"},
      {132, "id_set_setQualifier", "2-23-42-7-6"},
      {133, "id_set_IATA_ATA", "2-23-42-8-1"},
      {139, "id_set_Novus", "2-23-42-8-6011"},
      {140, "id_set_GlobeSet", "2-23-42-9-0"},
      {178, "id_set_Gemplus", "2-23-42-9-38"},
      {179, "id_at", "2-5-4"},
      {180, "id_at_commonName", "2-5-4-3"},
      {181, "id_at_countryName", "2-5-4-6"},
      {182, "id_at_organizationName", "2-5-4-10"},
      {183, "id_at_organizationalUnitName", "2-5-4-11"},
      {184, "id_at_title", "2-5-4-12"},
      {185, "id_at_telephoneNumber", "2-5-4-20"},
      {186, "id_sha1", "1-3-14-3-2-26"},
      {187, "id_pkcs_1", "1-2-840-113549-1-1"},
      {188, "id_pkcs_1_rsaOAEPEncryptionSET", "1-2-840-113549-1-1-6"},
      {189, "id_pkcs_1_rsaEncryption", "1-2-840-113549-1-1-1"},
      {190, "id_pkcs_1_sha1_with_rsa_signature", "1-2-840-113549-1-1-5"},
      {201, "id_at_localityName", "2-5-4-7"},
      {202, "id_pkcs_9_emailAddress", "1-2-840-113549-1-9-1"},
      {203, "id_netscape_cert_extension_type", "2-16-840-1-113730-1-1"},
      {205, "id_pkcs_1_md2withRSAEncryption", "1-2-840-113549-1-1-2"},
      {207, "id_pkcs_1_md5withRSAEncryption", "1-2-840-113549-1-1-4"},
      {213, "id_pkcs_7_signedAndEnvelopedData", "1-2-840-113549-1-7-4"},
      {216, "id_pkcs_9_unstructuredName", "1-2-840-113549-1-9-2"},
      {219, "id_pkcs_9_signingTime", "1-2-840-113549-1-9-5"},
      {220, "id_pkcs_9_challengePassword", "1-2-840-113549-1-9-7"},
      {222, "id_at_stateOrProvinceName", "2-5-4-8"},
      {224, "id_md5", "1-2-840-113549-2-5"},
      {228, "id_qt_unotice", "1-3-6-1-5-5-7-2-2"},
      {229, "id_pkix_ocsp_basic", "1-3-6-1-5-5-7-48-1-1"},
      {235, "id_pkix_ocsp_service_locator", "1-3-6-1-5-5-7-48-1-7"},
      {236, "id_pkix_ocsp_service_custom", "1-3-6-1-5-5-7-48-1-9"},
      {237, "id_ad_caIssuers", "1-3-6-1-5-5-7-48-2"},
      {240, "id_kp_serverAuth", "1-3-6-1-5-5-7-3-1"},
      {248, "id_kp_OCSPSigning", "1-3-6-1-5-5-7-3-9"},
      {251, "id_pkcs_12PbeIds", "1-2-840-113549-1-12-1"},
      {252, "id_pkcs_12_pbeWithSHAAnd128BitRC4", "1-2-840-113549-1-12-1-1"},
      {257, "id_pkcs_12_pbewithSHAAnd40BitRC2_CBC", "1-2-840-113549-1-12-1-6"},
      {258, "id_pkcs_12_pbewithSHAAndCEA", "1-2-840-113549-1-12-1-99"},
      {259, "id_pkcs_12_bagtypes", "1-2-840-113549-1-12-10-1"},
      {260, "id_pkcs_12_keyBag", "1-2-840-113549-1-12-10-1-1"},
      {265, "id_pkcs_12_safeContentsBag", "1-2-840-113549-1-12-10-1-6"},
      {272, "id_pkcs_9_x509CRL", "1-2-840-113549-1-9-23-1"},
      {273, "id_escrowReq", "2-16-156-1-11000-2-1"},
      {279, "id_keyDestoryReq", "2-16-156-1-11000-2-7"},
      {280, "id_keyDestoryRep", "2-16-156-1-11000-2-8"},
      {287, "id_admin_cert_rep", "2-16-156-1-11000-2-15"},
      {288, "id_UserInfo", "2-16-156-1-11000-2-20"},
      {289, "id_at_givenName", "2-5-4-42"},
      {290, "id_at_alias", "2-5-4-1"},
      {293, "id_ecdsaWithSHA1", "2-23-42-9-11-4-1-0"},
      {294, "id_KeyEscrowReq", "2-16-156-1-11000-3-1"},
      {296, "id_KeyRecoveReq", "2-16-156-1-11000-3-3"},
      {298, "id_KeyDestroyReq", "2-16-156-1-11000-3-5"},
      {299, "id_DeviceEnumReq", "2-16-156-1-11000-4-1"},
      {306, "id_KeyServiceRep", "2-16-156-1-11000-4-8"},
      {307, "id_CAKeyEscrowReq", "2-16-156-1-11000-5-1"},
      {310, "id_CAKeyRestoreRep", "2-16-156-1-11000-5-4"},
      {311, "id_KeyDeleteReq", "2-16-156-1-11000-3-7"},
      {312, "id_CAKeyDestroyReq", "2-16-156-1-11000-5-5"},
      {313, "id_CARollbackReq", "2-16-156-1-11000-5-7"},
      {314, "id_CACommonRep", "2-16-156-1-11000-5-6"},
      {315, "id_SSF33", "2-16-156-1-11000-3-33"},
      {316, "id_KMCKeyTransferReq", "2-16-156-1-11000-5-8"},
      {317, "id_mech_spkm1", "1-3-6-1-5-5-1-1"},
      {318, "id_mech_spkm2", "1-3-6-1-5-5-1-2"},
      {319, "id_envelopPubKeyInfo", "1-3-6-1-5-5-7-5-1-200"},
  };
  const OidRegistry& registry = OidRegistry::instance();
  // Each row is checked in both directions, from id to text and name and from text back to id, so
  // an index entry pointing at the wrong id shows up even when the table itself is right.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_STREQ(registry.text(row.id), row.text);
    EXPECT_STREQ(registry.symbolicName(row.id), row.name);
    EXPECT_EQ(registry.idForText(row.text), row.id);
  }
}

TEST(OidRegistryTest, IdsWithoutEntryReadEmpty) {
  const OidRegistry& registry = OidRegistry::instance();
  // A hole lies inside the bound, so a range check alone does not catch it. It has to read as an
  // empty text and never as null, which lets callers use the result as a C string without a test.
  for (int32_t id : kHoles) {
    SCOPED_TRACE(id);
    ASSERT_NE(registry.text(id), nullptr);
    EXPECT_STREQ(registry.text(id), "");
    EXPECT_STREQ(registry.symbolicName(id), "");
  }
  // Ids outside the range read just like the holes. 320 is the bound itself, the first id past the
  // end, and the two extreme values would expose a range check that overflows or ignores the sign.
  for (int32_t id : {-1, -1000, 320, 1000, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(id);
    ASSERT_NE(registry.text(id), nullptr);
    EXPECT_STREQ(registry.text(id), "");
    EXPECT_STREQ(registry.symbolicName(id), "");
  }
  // Asking for ids without an entry adds nothing.
  EXPECT_EQ(registry.entryCount(), 312u);
  EXPECT_EQ(registry.idBound(), 320);
}

// Every id from 0 to 319 holds an entry except the eight holes, and the
// table lists exactly those entries in id order.
TEST(OidRegistryTest, TableCoversEveryIdButTheHoles) {
  const OidRegistry& registry = OidRegistry::instance();
  const std::set<int32_t> holes(std::begin(kHoles), std::end(kHoles));
  const OidEntry* table = oidTable();
  // Index of the next table row expected. It moves only when an id has an entry, so it falls
  // behind the id after each hole: id 203 is row 203, but id 205 is row 204 because 204 is a hole.
  // At id 319 it is 311.
  size_t next = 0;
  for (int32_t id = 0; id < registry.idBound(); ++id) {
    SCOPED_TRACE(id);
    if (holes.count(id) != 0) {
      continue;
    }
    // Stops the test before table[next] is read past the last row, which would happen if the table
    // were shorter than the ids require.
    ASSERT_LT(next, oidTableSize());
    EXPECT_EQ(table[next].id, id);
    EXPECT_STREQ(registry.text(id), table[next].dashedText);
    EXPECT_STREQ(registry.symbolicName(id), table[next].symbolicName);
    // An entry with an empty text could not be told from a hole.
    EXPECT_GT(std::strlen(registry.text(id)), 0u);
    ++next;
  }
  // Rows left over here would mean the table lists an id at or above the bound, or lists one
  // twice.
  EXPECT_EQ(next, oidTableSize());
}

// Unique texts are what give idForText a single right answer. insert() returns false in second
// when the value was already there, so the trace names the id of the later of two equal rows.
TEST(OidRegistryTest, IdsNamesAndTextsAreUnique) {
  std::set<int32_t> ids;
  std::set<std::string> names;
  std::set<std::string> texts;
  const OidEntry* table = oidTable();
  for (size_t i = 0; i < oidTableSize(); ++i) {
    SCOPED_TRACE(table[i].id);
    EXPECT_TRUE(ids.insert(table[i].id).second);
    EXPECT_TRUE(names.insert(table[i].symbolicName).second);
    EXPECT_TRUE(texts.insert(table[i].dashedText).second);
    // Registry names are "id_" and the value name; texts are dashed arcs.
    EXPECT_EQ(std::string(table[i].symbolicName).rfind("id_", 0), 0u);
    // The four checks together say that the text is made of digit groups with one dash between
    // neighbours. A dash at either end or two in a row would mean an empty arc.
    const std::string text = table[i].dashedText;
    EXPECT_EQ(text.find_first_not_of("0123456789-"), std::string::npos);
    EXPECT_NE(text.front(), '-');
    EXPECT_NE(text.back(), '-');
    EXPECT_EQ(text.find("--"), std::string::npos);
  }
}

// The scan returns the lowest id with a given text, so it serves as an independent answer for the
// index. Were two rows to share a text, the second row's own id would differ from what the lookup
// finds.
TEST(OidRegistryTest, IdForTextAgreesWithScan) {
  const OidRegistry& registry = OidRegistry::instance();
  const OidEntry* table = oidTable();
  for (size_t i = 0; i < oidTableSize(); ++i) {
    SCOPED_TRACE(table[i].dashedText);
    const std::string text = table[i].dashedText;
    // The two overloads are checked against different sources: the zero-terminated form against
    // the scan, the form with a length against the id in the table row.
    EXPECT_EQ(registry.idForText(text.c_str()), scanForText(registry, text));
    EXPECT_EQ(registry.idForText(text.data(), text.size()), table[i].id);
  }

  struct Probe {
    const char* text;
    int32_t id;
  };
  const Probe probes[] = {
      {"1-2-840-113549-1-1-11", -1},  // sha256WithRSAEncryption: not known
      {"1-2-840-113549-1-1-5", 190},
      {"2-5-4-3", 180},
      {"2-5-29-15", 2},
      {"1-3-6-1-5-5-7-3-1", 240},
      {"2-5-29-1", -1},     // a prefix of known texts
      {"2-5-29-150", -1},   // a known text with a digit more
      {"2.5.29.15", -1},    // dotted form is not the dashed text
      {"2-5-29-15-", -1},
      {"-2-5-29-15", -1},
      {"2-5-2", -1},
  };
  for (const Probe& probe : probes) {
    // The scan is held to the expected id as well, so a wrong expectation in the probe table
    // cannot pass as a fault of the index.
    SCOPED_TRACE(probe.text);
    EXPECT_EQ(registry.idForText(probe.text), probe.id);
    EXPECT_EQ(registry.idForText(probe.text, std::strlen(probe.text)), probe.id);
    EXPECT_EQ(scanForText(registry, probe.text), probe.id);
  }
}

TEST(OidRegistryTest, IdForTextHonoursTheLength) {
  const OidRegistry& registry = OidRegistry::instance();
  // The empty text names no identifier, although the holes read as empty.
  EXPECT_EQ(registry.idForText(""), -1);
  // A length of 0 makes the text empty whatever the pointer refers to, and a null pointer is
  // accepted by both overloads. All of these give -1.
  EXPECT_EQ(registry.idForText("2-5-29-15", 0), -1);
  EXPECT_EQ(registry.idForText(nullptr), -1);
  EXPECT_EQ(registry.idForText(nullptr, 0), -1);
  // Only the given octets count: a prefix of a longer buffer is looked up.
  EXPECT_EQ(registry.idForText("2-5-29-15", 6), 0);   // "2-5-29"
  EXPECT_EQ(registry.idForText("2-5-29-15", 8), -1);  // "2-5-29-1"
  // Seven octets cover "2-5-4-3" exactly, so the letters after them must not affect the result.
  EXPECT_EQ(registry.idForText("2-5-4-3xyz", 7), 180);  // "2-5-4-3"
  // A zero octet inside the given length is part of the text.
  const char withZero[] = {'2', '-', '5', '-', '2', '9', '\0'};
  // The length is 7: the six characters of "2-5-29" and the zero. A lookup that stopped at the
  // zero would wrongly answer 0, the id of "2-5-29".
  EXPECT_EQ(registry.idForText(withZero, sizeof withZero), -1);
}

// Several threads build and read the registry at once; every one sees the
// same object and the same answers.
TEST(OidRegistryTest, ConcurrentFirstUseAndReads) {
  constexpr int kThreads = 8;
  // A starting gate: each thread adds itself and then yields until all eight have arrived, so that
  // their calls to instance() fall close together.
  std::atomic<int> ready{0};
  // The threads only count mismatches; the total is checked on the main thread after the joins.
  std::atomic<int> failures{0};
  // Sized before any thread starts, so the vector never reallocates. Each thread writes only the
  // element with its own number, which needs no lock.
  std::vector<const OidRegistry*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while threads run. The rest is captured
    // by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) {
        std::this_thread::yield();
      }
      const OidRegistry& registry = OidRegistry::instance();
      seen[static_cast<size_t>(t)] = &registry;
      for (int round = 0; round < 50; ++round) {
        // The range takes in one id on either side of the valid ones, -1 and idBound(), so ids
        // without an entry are read concurrently too.
        for (int32_t id = -1; id <= registry.idBound(); ++id) {
          const char* text = registry.text(id);
          // An id with an entry must map back to itself. Holes and the two outside ids read as
          // empty, and the empty text must give -1. The null test comes first because text[0] is
          // read after it.
          if (text == nullptr || registry.idForText(text) != (text[0] == '\0' ? -1 : id)) {
            failures.fetch_add(1);
          }
        }
      }
      if (std::strcmp(registry.text(2), "2-5-29-15") != 0 || registry.idBound() != 320) {
        failures.fetch_add(1);
      }
    });
  }
  for (std::thread& thread : threads) {
    // Joining makes the threads' writes to seen visible here, so the vector may be read without
    // further synchronisation.
    thread.join();
  }
  EXPECT_EQ(failures.load(), 0);
  for (const OidRegistry* registry : seen) {
    EXPECT_EQ(registry, &OidRegistry::instance());
  }
  EXPECT_EQ(OidRegistry::instance().entryCount(), 312u);
}

}  // namespace
}  // namespace velt
