#!/usr/bin/env bash
# Makes the sample certificate of the rendering test, tests/data/sample_v3.der,
# with the openssl command line. Its keys are fixed Ed25519 keys (Ed25519
# signatures are deterministic) and its validity dates and serial number are
# given, so the output is the same on every run: rerunning the script must
# leave the file unchanged.
#
#   scripts/make-golden-sample.sh [OUT.der]
#
# The certificate: an issuer name in UTF8String; a subject in PrintableString
# and BMPString (Chinese text), an IA5String e-mail address and a multi-valued
# RDN; a serial number whose top bit is set (encoded with a leading 00); a
# notBefore in UTCTime at 20:00 UTC on New Year's Eve and a notAfter in
# GeneralizedTime (2055); key usage, basic constraints, extended key usage,
# subject alternative names, key identifiers and a certificate policy.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target=${1:-$repo/tests/data/sample_v3.der}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/ca.key" <<'EOF'
-----BEGIN PRIVATE KEY-----
MC4CAQAwBQYDK2VwBCIEIN10ZE70thRFSS7zQU0zf2Ja1KbZl44sPhYMOiefbYAw
-----END PRIVATE KEY-----
EOF
cat >"$work/leaf.key" <<'EOF'
-----BEGIN PRIVATE KEY-----
MC4CAQAwBQYDK2VwBCIEIG8dcc54RYbISvf/f+IFciMIhF77dtA5c0LIItGDooRg
-----END PRIVATE KEY-----
EOF

cat >"$work/req.cnf" <<'EOF'
[req]
distinguished_name = dn
string_mask = $ENV::VELT_MASK
utf8 = yes
prompt = no
[dn]
CN = unused
EOF

cat >"$work/ca.cnf" <<EOF
[ca]
default_ca = sample
[sample]
database = $work/index.txt
new_certs_dir = $work
serial = $work/serial
default_md = default
policy = any
unique_subject = no
email_in_dn = yes
[any]
countryName = optional
organizationName = optional
organizationalUnitName = optional
commonName = optional
emailAddress = optional
[leaf]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyAgreement
extendedKeyUsage = serverAuth, clientAuth
subjectAltName = DNS:sample.example.com, IP:192.0.2.7, email:sample@example.com
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
certificatePolicies = 2.23.140.1.2.2
EOF
: >"$work/index.txt"
echo 8A2B3C4D5E6F7081 >"$work/serial"

run() {
  if ! "$@" >>"$work/log" 2>&1; then
    echo "$0: $* failed:" >&2
    cat "$work/log" >&2
    exit 1
  fi
}

# The issuer: only its name and key reach the sample.
VELT_MASK=utf8only run openssl req -new -x509 -config "$work/req.cnf" -utf8 \
  -key "$work/ca.key" -subj "/C=CN/O=维尔特测试/CN=Velt Sample CA" -days 1 \
  -addext "basicConstraints=critical,CA:TRUE" -addext "subjectKeyIdentifier=hash" -out "$work/ca.pem"
# The subject: ASCII values as PrintableString, Chinese ones as BMPString.
VELT_MASK=default run openssl req -new -config "$work/req.cnf" -utf8 \
  -key "$work/leaf.key" \
  -subj "/C=CN/ST=北京市/O=Velt Sample/OU=Unit A+OU=Unit B/CN=sample.example.com/emailAddress=sample@example.com" \
  -out "$work/leaf.csr"
run openssl ca -batch -notext -config "$work/ca.cnf" -preserveDN -utf8 \
  -cert "$work/ca.pem" -keyfile "$work/ca.key" -extensions leaf \
  -startdate 241231200000Z -enddate 20550630120000Z \
  -in "$work/leaf.csr" -out "$work/leaf.pem"
mkdir -p "$(dirname "$target")"
run openssl x509 -in "$work/leaf.pem" -outform DER -out "$target"
echo "wrote $target"
