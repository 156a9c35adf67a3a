#!/usr/bin/env bash
# Generates the certificate corpus of the tests with the openssl command line.
#
#   scripts/make-test-corpus.sh OUT_DIR
#
# OUT_DIR (a build-tree directory; its former contents are replaced) receives
# one NAME.der per certificate, about forty in all: RSA (1024 to 3072 bits,
# MD5 to SHA-512), RSA-PSS keys and signatures, EC keys on several curves
# (named and explicit parameters), Ed25519, Ed448, X25519 and X448 keys;
# names in PrintableString, UTF8String, BMPString, IA5String and
# TeletexString, multi-valued RDNs, repeated and over-long attributes, every
# attribute the certificate summary reports; serial numbers from 0 to 21
# octets, negative ones included; UTCTime and GeneralizedTime validity (dates
# past 2050, a notBefore at 20:00 UTC on New Year's Eve); v1 and v3
# certificates with a wide range of extensions. Keys, requests and PEM files
# stay in OUT_DIR/work.
#
# The tests run it as a CTest fixture; it takes a few seconds on two cores.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUT_DIR" >&2
  exit 2
fi
command -v openssl >/dev/null 2>&1 || { echo "$0: openssl not found" >&2; exit 1; }

out=$1
case $out in
  "" | / | . | ..) echo "$0: refusing to replace '$out'" >&2; exit 2 ;;
esac
work=$out/work
rm -rf "$out"
mkdir -p "$work"
log=$work/openssl.log
: >"$log"

# Runs one openssl command; on failure shows its output and stops.
ossl() {
  if ! openssl "$@" >>"$log" 2>&1; then
    echo "$0: openssl $* failed:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}

# ---- configuration ---------------------------------------------------------
# The request configuration: the subject comes from -subj; the string types
# of its values follow VELT_MASK (utf8only, pkix, default or nombstr).
# aliasedEntryName (2.5.4.1) has no name in openssl; the section gives it one.
cat >"$work/req.cnf" <<'EOF'
oid_section = velt_oids
[velt_oids]
aliasedEntryName = 2.5.4.1
[req]
distinguished_name = dn
string_mask = $ENV::VELT_MASK
utf8 = yes
prompt = no
[dn]
CN = unused
EOF

# Extension sections for signing.
cat >"$work/ext.cnf" <<'EOF'
[ca_root]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash

[ca_inter]
basicConstraints = critical, CA:TRUE, pathlen:0
keyUsage = critical, digitalSignature, keyCertSign, cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always, issuer
nameConstraints = critical, permitted;DNS:.example.com, permitted;IP:192.168.0.0/255.255.0.0, excluded;email:.bad.example
certificatePolicies = 2.5.29.32.0, @policy_cps
policyConstraints = requireExplicitPolicy:0
inhibitAnyPolicy = 1

[leaf_tls]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth, clientAuth
subjectAltName = @san
authorityInfoAccess = OCSP;URI:http://ocsp.example.com/, caIssuers;URI:http://ca.example.com/ca.crt
crlDistributionPoints = URI:http://crl.example.com/ca.crl
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid

[san]
DNS.1 = www.example.com
DNS.2 = *.example.com
IP.1 = 192.168.1.1
IP.2 = 2001:db8::1
email.1 = admin@example.com
URI.1 = https://example.com/
RID.1 = 1.2.3.4
dirName.1 = san_dir
otherName.1 = 1.3.6.1.4.1.311.20.2.3;UTF8:user@example.com

[san_dir]
C = CN
O = Directory Name
CN = dir.example.com

[policy_cps]
policyIdentifier = 1.3.6.1.4.1.99999.1
CPS.1 = "https://example.com/cps"
userNotice.1 = @notice

[notice]
explicitText = "UTF8:Velt test policy"
organization = "Velt"
noticeNumbers = 1, 2, 3

[many]
basicConstraints = critical, CA:TRUE, pathlen:3
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment, dataEncipherment, keyAgreement, keyCertSign, cRLSign, encipherOnly, decipherOnly
extendedKeyUsage = critical, codeSigning, emailProtection, timeStamping, OCSPSigning, 1.3.6.1.4.1.311.10.3.3
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid, issuer
subjectAltName = @san
issuerAltName = DNS:ca.example.com, email:ca@example.com
certificatePolicies = critical, @policy_cps, 2.23.140.1.2.1
policyMappings = 1.2.3.1:1.2.3.2
nameConstraints = permitted;dirName:san_dir
policyConstraints = requireExplicitPolicy:1, inhibitPolicyMapping:2
inhibitAnyPolicy = 0
authorityInfoAccess = OCSP;URI:http://ocsp.example.com/
crlDistributionPoints = URI:http://crl.example.com/a.crl, URI:http://crl.example.com/b.crl
nsComment = "Velt corpus: many extensions"
nsCertType = server, client, email, objsign
tlsfeature = status_request
# privateKeyUsagePeriod 20240101000000Z .. 20551231235959Z
2.5.29.16 = DER:30:22:80:0F:32:30:32:34:30:31:30:31:30:30:30:30:30:30:5A:81:0F:32:30:35:35:31:32:33:31:32:33:35:39:35:39:5A
1.2.3.4.5 = critical, DER:04:03:01:02:03
1.2.3.4.6 = ASN1:NULL
1.2.3.4.7 = ASN1:UTF8String:hello

[ku_decipher]
keyUsage = digitalSignature, decipherOnly
basicConstraints = critical, CA:TRUE, pathlen:7

[ku_empty]
# A key usage BIT STRING with no data octet, and end-entity constraints.
2.5.29.15 = DER:03:01:00
basicConstraints = CA:FALSE

[smime]
keyUsage = nonRepudiation, dataEncipherment, keyAgreement
extendedKeyUsage = emailProtection
subjectAltName = email:smime@example.com
subjectKeyIdentifier = hash

[ski_only]
subjectKeyIdentifier = hash
EOF

# `openssl ca` (explicit validity dates) wants a database.
cat >"$work/ca.cnf" <<EOF
[ca]
default_ca = velt
[velt]
database = $work/index.txt
new_certs_dir = $work
serial = $work/serial
default_md = sha256
policy = any
unique_subject = no
email_in_dn = yes
copy_extensions = none
[any]
countryName = optional
stateOrProvinceName = optional
localityName = optional
organizationName = optional
organizationalUnitName = optional
commonName = optional
emailAddress = optional
EOF
: >"$work/index.txt"
echo 1000 >"$work/serial"

# ---- helpers ---------------------------------------------------------------
# key NAME ALGORITHM [genpkey options...]
key() {
  local name=$1 algorithm=$2
  shift 2
  ossl genpkey -algorithm "$algorithm" "$@" -out "$work/$name.key"
}

# request NAME KEY MASK SUBJECT: a request for SUBJECT with the string mask.
request() {
  VELT_MASK=$3 ossl req -new -config "$work/req.cnf" -utf8 -key "$work/$2.key" \
    -subj "$4" -out "$work/$1.csr"
}

# der NAME: the PEM certificate NAME as OUT_DIR/NAME.der.
der() {
  ossl x509 -in "$work/$1.pem" -outform DER -out "$out/$1.der"
}

# issue NAME SUBJECT_KEY MASK SUBJECT ISSUER [x509 options...]
# ISSUER "self" signs with the subject key; an extension section is given
# with -extensions SECTION (the file is added here); no section gives v1.
issue() {
  local name=$1 subjectKey=$2 mask=$3 subject=$4 issuer=$5
  shift 5
  request "$name" "$subjectKey" "$mask" "$subject"
  local extfile=()
  local a
  for a in "$@"; do
    if [ "$a" = -extensions ]; then extfile=(-extfile "$work/ext.cnf"); fi
  done
  if [ "$issuer" = self ]; then
    ossl x509 -req -in "$work/$name.csr" -key "$work/$subjectKey.key" \
      ${extfile[@]+"${extfile[@]}"} "$@" -out "$work/$name.pem"
  else
    ossl x509 -req -in "$work/$name.csr" -CA "$work/$issuer.pem" -CAkey "$work/$issuer.key" \
      ${extfile[@]+"${extfile[@]}"} "$@" -out "$work/$name.pem"
  fi
  der "$name"
}

# issue_dated NAME SUBJECT_KEY SUBJECT STARTDATE ENDDATE EXTENSION_SECTION
# Signed by the root with explicit validity dates (UTCTime up to 2049,
# GeneralizedTime from 2050 on).
issue_dated() {
  request "$1" "$2" utf8only "$3"
  ossl ca -batch -notext -config "$work/ca.cnf" -preserveDN -utf8 \
    -cert "$work/root_rsa2048.pem" -keyfile "$work/root_rsa2048.key" \
    -startdate "$4" -enddate "$5" -extfile "$work/ext.cnf" -extensions "$6" \
    -in "$work/$1.csr" -out "$work/$1.pem"
  der "$1"
}

# ---- keys ------------------------------------------------------------------
key rsa2048 RSA -pkeyopt rsa_keygen_bits:2048
key rsa1024 RSA -pkeyopt rsa_keygen_bits:1024
key rsa3072 RSA -pkeyopt rsa_keygen_bits:3072
key pss RSA-PSS -pkeyopt rsa_keygen_bits:2048 -pkeyopt rsa_pss_keygen_md:sha256 \
  -pkeyopt rsa_pss_keygen_mgf1_md:sha256 -pkeyopt rsa_pss_keygen_saltlen:32
key p256 EC -pkeyopt ec_paramgen_curve:P-256
key p384 EC -pkeyopt ec_paramgen_curve:P-384
key p521 EC -pkeyopt ec_paramgen_curve:P-521
key k256 EC -pkeyopt ec_paramgen_curve:secp256k1
key brainpool EC -pkeyopt ec_paramgen_curve:brainpoolP256r1
key p256explicit EC -pkeyopt ec_paramgen_curve:P-256 -pkeyopt ec_param_enc:explicit
key ed25519 ED25519
key ed448 ED448
key x25519 X25519
key x448 X448
ossl pkey -in "$work/x25519.key" -pubout -out "$work/x25519.pub"
ossl pkey -in "$work/x448.key" -pubout -out "$work/x448.pub"
# The root signs with the 2048-bit key; its key file doubles as the issuer key.
cp "$work/rsa2048.key" "$work/root_rsa2048.key"
cp "$work/p384.key" "$work/inter_ec384.key"

# ---- the chain -------------------------------------------------------------
issue root_rsa2048 rsa2048 pkix \
  "/C=CN/ST=Beijing/L=Haidian/O=Velt Test/OU=Certificate Authority/CN=Velt Test Root CA" \
  self -days 7300 -sha256 -set_serial 1 -extensions ca_root
issue inter_ec384 p384 utf8only \
  "/C=CN/O=Velt Test/OU=Issuing/CN=Velt Test Issuing CA" \
  root_rsa2048 -days 3650 -sha256 -set_serial 2 -extensions ca_inter
issue leaf_ec256_tls p256 utf8only "/C=CN/O=Velt Test/CN=www.example.com" \
  inter_ec384 -days 398 -sha384 -set_serial 0x1000 -extensions leaf_tls
issue leaf_p521 p521 utf8only "/C=DE/O=Velt Test/CN=p521.example.com" \
  inter_ec384 -days 398 -sha512 -set_serial 0x1001 -extensions leaf_tls

# ---- signature algorithms and RSA key sizes --------------------------------
issue rsa1024_sha1 rsa1024 pkix "/C=US/O=Velt Test/CN=sha1.example.com" \
  root_rsa2048 -days 365 -sha1 -set_serial 0x2001 -extensions leaf_tls
issue rsa1024_md5 rsa1024 pkix "/C=US/O=Velt Test/CN=md5.example.com" \
  root_rsa2048 -days 365 -md5 -set_serial 0x2002 -extensions ski_only
issue rsa3072_sha224 rsa3072 pkix "/C=US/O=Velt Test/CN=sha224.example.com" \
  root_rsa2048 -days 365 -sha224 -set_serial 0x2003 -extensions smime
issue rsa3072_sha384 rsa3072 pkix "/C=US/O=Velt Test/CN=sha384.example.com" \
  root_rsa2048 -days 365 -sha384 -set_serial 0x2004 -extensions leaf_tls
issue rsa2048_sha512 rsa2048 pkix "/C=US/O=Velt Test/CN=sha512.example.com" \
  root_rsa2048 -days 365 -sha512 -set_serial 0x2005 -extensions leaf_tls
# RSASSA-PSS: a PSS key with restrictions in its parameters, an RSA key signed
# with PSS padding, and PSS with all-default parameters (SHA-1, salt 20).
issue pss_key_selfsigned pss pkix "/C=US/O=Velt Test/CN=pss-key.example.com" \
  self -days 365 -sha256 -set_serial 0x2101 -extensions ca_root
issue rsa_signed_pss rsa2048 pkix "/C=US/O=Velt Test/CN=pss-sig.example.com" \
  root_rsa2048 -days 365 -sha256 -set_serial 0x2102 -extensions leaf_tls \
  -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:32 -sigopt rsa_mgf1_md:sha256
issue rsa_signed_pss_sha1 rsa1024 pkix "/C=US/O=Velt Test/CN=pss-sha1.example.com" \
  root_rsa2048 -days 365 -sha1 -set_serial 0x2103 -extensions ski_only \
  -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:20

# ---- other key types -------------------------------------------------------
issue ed25519_selfsigned ed25519 utf8only "/C=NL/O=Velt Test/CN=ed25519.example.com" \
  self -days 365 -set_serial 0x3001 -extensions ca_root
issue ed448_selfsigned ed448 utf8only "/C=NL/O=Velt Test/CN=ed448.example.com" \
  self -days 365 -set_serial 0x3002 -extensions ca_root
issue ed25519_by_root ed25519 utf8only "/C=NL/O=Velt Test/CN=ed25519-leaf.example.com" \
  root_rsa2048 -days 365 -sha256 -set_serial 0x3003 -extensions smime
issue x25519_forced rsa2048 utf8only "/C=NL/O=Velt Test/CN=x25519.example.com" \
  root_rsa2048 -days 365 -sha256 -set_serial 0x3004 -force_pubkey "$work/x25519.pub" \
  -extensions smime
issue x448_forced rsa2048 utf8only "/C=NL/O=Velt Test/CN=x448.example.com" \
  inter_ec384 -days 365 -sha384 -set_serial 0x3005 -force_pubkey "$work/x448.pub" \
  -extensions ski_only
issue ec_secp256k1 k256 utf8only "/C=JP/O=Velt Test/CN=k256.example.com" \
  self -days 365 -sha256 -set_serial 0x3006 -extensions ca_root
issue ec_brainpool brainpool utf8only "/C=DE/O=Velt Test/CN=brainpool.example.com" \
  inter_ec384 -days 365 -sha256 -set_serial 0x3007 -extensions leaf_tls
issue ec_explicit_params p256explicit utf8only "/C=DE/O=Velt Test/CN=explicit.example.com" \
  self -days 365 -sha256 -set_serial 0x3008 -extensions ski_only

# ---- names -----------------------------------------------------------------
cjk="/C=CN/ST=广东省/L=深圳市/O=维尔特测试有限公司/OU=研发部/CN=张三/GN=三"
issue names_utf8_cjk p256 utf8only "$cjk" inter_ec384 -days 365 -sha256 \
  -set_serial 0x4001 -extensions leaf_tls
issue names_bmp_cjk p256 default "$cjk/emailAddress=zhang@example.com" inter_ec384 \
  -days 365 -sha256 -set_serial 0x4002 -extensions leaf_tls
# Latin, Greek and Cyrillic text in BMPString and UTF8String, with characters
# that the GB code page has and some it lacks.
latin="/C=CH/ST=Zürich/L=Genève/O=Société Générale d'Essai/OU=Ελληνικά/OU=Русский/CN=Łódź Őrség"
issue names_bmp_latin p256 pkix "$latin" inter_ec384 -days 365 -sha256 \
  -set_serial 0x4003 -extensions ski_only
issue names_utf8_latin p256 utf8only "$latin" inter_ec384 -days 365 -sha256 \
  -set_serial 0x4004 -extensions ski_only
# Latin-1 text under the Teletex mask gives TeletexString values.
issue names_teletex p256 nombstr "/C=FR/L=Genève/O=Société Générale/CN=teletex" \
  inter_ec384 -days 365 -sha256 -set_serial 0x4005 -extensions ski_only
issue names_multivalued p256 utf8only \
  "/C=US/O=Velt Test+OU=Team A+CN=multi.example.com/OU=Second Unit/CN=second.example.com/CN=third" \
  inter_ec384 -days 365 -sha256 -set_serial 0x4006 -extensions ski_only
issue names_all_attributes p256 pkix \
  "/C=CN/O=Velt Test/OU=Unit One/OU=Unit Two/ST=Zhejiang/CN=all.example.com/L=Hangzhou/GN=Given/SN=Surname/initials=GS/generationQualifier=III/title=Engineer/serialNumber=SN-0042/dnQualifier=qualifier/pseudonym=alias-name/UID=user42/DC=example/DC=com/street=1 Test Road/postalCode=310000/businessCategory=Private Organization/description=Every attribute/name=Full Name/emailAddress=all@example.com/telephoneNumber=\+86 571 1234 5678/aliasedEntryName=aliased-entry" \
  inter_ec384 -days 365 -sha256 -set_serial 0x4007 -extensions smime
long_ascii=$(printf 'G%.0s' $(seq 1 300))
issue names_long_ascii p256 pkix "/C=CN/CN=long.example.com/GN=$long_ascii" \
  inter_ec384 -days 365 -sha256 -set_serial 0x4008 -extensions ski_only
long_cjk=$(printf '测%.0s' $(seq 1 130))
issue names_long_cjk p256 utf8only "/C=CN/CN=长名/GN=$long_cjk" \
  inter_ec384 -days 365 -sha256 -set_serial 0x4009 -extensions ski_only
issue names_ia5 p256 utf8only \
  "/DC=com/DC=example/CN=ia5.example.com/emailAddress=ia5@example.com/emailAddress=second@example.com" \
  inter_ec384 -days 365 -sha256 -set_serial 0x400A -extensions smime
issue names_empty_subject p256 utf8only "/" inter_ec384 -days 365 -sha256 \
  -set_serial 0x400B -extensions leaf_tls

# ---- serial numbers and versions -------------------------------------------
issue v1_rsa rsa1024 pkix "/C=US/O=Velt Test/CN=v1.example.com" root_rsa2048 \
  -days 365 -sha256 -set_serial 5
issue v1_ed25519_selfsigned ed25519 utf8only "/CN=v1-ed25519" self -days 365 -set_serial 6
issue serial_20_octets p256 utf8only "/CN=serial20.example.com" inter_ec384 -days 365 \
  -sha256 -set_serial 0x8123456789ABCDEF0123456789ABCDEF01234567 -extensions ski_only
issue serial_zero p256 utf8only "/CN=serial0.example.com" inter_ec384 -days 365 \
  -sha256 -set_serial 0 -extensions ski_only
issue serial_negative p256 utf8only "/CN=serial-neg.example.com" inter_ec384 -days 365 \
  -sha256 -set_serial -1234 -extensions ski_only

# ---- validity --------------------------------------------------------------
issue gentime_notafter p256 utf8only "/CN=gentime.example.com" root_rsa2048 \
  -days 15000 -sha256 -set_serial 0x5001 -extensions leaf_tls
issue_dated gentime_both p256 "/C=CN/CN=future.example.com" \
  20550101120000Z 20991231235959Z leaf_tls
issue_dated utc_new_year_eve p256 "/C=CN/CN=new-year.example.com" \
  241231200000Z 251231200000Z ski_only
issue_dated utc_to_gentime p256 "/C=CN/CN=span.example.com" \
  491231160000Z 20500101000000Z ski_only

# ---- extensions ------------------------------------------------------------
issue many_extensions rsa2048 utf8only "/C=CN/O=Velt Test/CN=many.example.com" \
  root_rsa2048 -days 365 -sha256 -set_serial 0x6001 -extensions many
issue ku_decipher p256 utf8only "/CN=ku-decipher.example.com" root_rsa2048 \
  -days 365 -sha256 -set_serial 0x6002 -extensions ku_decipher
issue ku_empty p256 utf8only "/CN=ku-empty.example.com" root_rsa2048 \
  -days 365 -sha256 -set_serial 0x6003 -extensions ku_empty

count=$(find "$out" -maxdepth 1 -name '*.der' | wc -l)
echo "wrote $count certificates to $out"
