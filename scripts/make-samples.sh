#!/usr/bin/env bash
# Regenerates the sample certificates in examples/ with the openssl command
# line. The keys are fresh on every run and thrown away; the certificates keep
# fixed serial numbers, subjects and validity (2025-01-01 to 2045-01-01, noon
# UTC, so that the dates read the same in every zone from UTC-12 to UTC+11
# and tests do not expire).
#
#   scripts/make-samples.sh [OUT_DIR]      (default: examples/ of the repository)
#
# What it writes:
#   ca.pem          RSA 2048 CA, self-signed, basicConstraints critical CA:TRUE
#                   pathlen:1, keyUsage keyCertSign and cRLSign
#   rsa.der         RSA 2048 end entity signed by the CA with sha1WithRSAEncryption
#                   (DER); rsa.pem is the same certificate as PEM
#   ec.pem          P-256 end entity, self-signed with ecdsa-with-SHA256
#   cn-bmp.pem      Chinese organisation and common name as BMPString
#   cn-utf8.pem     the same names as UTF8String
#   many-ext.pem    end entity with many extensions (key usage over two
#                   octets, subject and issuer alternative names, extended key
#                   usage, policies, CRL distribution points, authority
#                   information access, a private extension), a serial number
#                   with its high bit set and a notAfter in 2051 (GeneralizedTime)
#   v1.der          version 1 certificate without extensions
#   bundle.pem      every PEM sample above in one file, with text between blocks
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/examples}
mkdir -p "$out"
out=$(cd "$out" && pwd)

command -v openssl >/dev/null || { echo "make-samples: openssl is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

start=20250101120000Z
end=20450101120000Z

cat >"$work/openssl.cnf" <<EOF
[ ca ]
default_ca = sample_ca

[ sample_ca ]
dir = $work
database = \$dir/index.txt
new_certs_dir = \$dir/issued
serial = \$dir/serial
default_md = sha256
policy = policy_any
unique_subject = no
email_in_dn = yes
copy_extensions = none
utf8 = yes

[ policy_any ]
countryName = optional
stateOrProvinceName = optional
localityName = optional
organizationName = optional
organizationalUnitName = optional
commonName = supplied
emailAddress = optional

[ req ]
distinguished_name = req_dn
utf8 = yes
# PrintableString where it fits, BMPString for Chinese text.
string_mask = default

[ req_dn ]

[ ext_ca ]
basicConstraints = critical, CA:TRUE, pathlen:1
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash

[ ext_leaf ]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, keyEncipherment
extendedKeyUsage = serverAuth, clientAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
subjectAltName = DNS:rsa.example.com

[ ext_ec ]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature, keyAgreement
subjectAltName = DNS:ec.example.com, DNS:ec.example.net

[ ext_cn ]
basicConstraints = CA:FALSE
keyUsage = digitalSignature, nonRepudiation
subjectAltName = email:zhang.san@example.cn

[ ext_many ]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation, keyEncipherment, dataEncipherment, keyAgreement, encipherOnly, decipherOnly
extendedKeyUsage = serverAuth, clientAuth, codeSigning, emailProtection, timeStamping
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid, issuer
subjectAltName = DNS:www.example.com, DNS:*.example.org, email:someone@example.com, IP:192.0.2.1, IP:2001:db8::1, URI:https://example.com/
issuerAltName = URI:https://ca.example.com/
certificatePolicies = 2.5.29.32.0, 1.3.6.1.4.1.55555.1.2
crlDistributionPoints = URI:http://crl.example.com/ca.crl
authorityInfoAccess = OCSP;URI:http://ocsp.example.com/, caIssuers;URI:http://ca.example.com/ca.cer
nsComment = "velt sample certificate"
1.3.6.1.4.1.55555.7 = ASN1:UTF8String:private extension value
EOF

mkdir -p "$work/issued"
: >"$work/index.txt"

cnf=$work/openssl.cnf

# key NAME ALGORITHM-OPTIONS...
key() {
  local name=$1
  shift
  openssl genpkey "$@" -out "$work/$name.key" 2>/dev/null
}

# sign NAME SERIAL SUBJECT EXTENSIONS [extra ca options...]
# Makes a request for NAME's key (string types from the current $cnf) and has
# the CA, or NAME itself with -selfsign, sign it into $work/NAME.pem.
sign() {
  local name=$1 serial=$2 subject=$3 extensions=$4
  shift 4
  echo "$serial" >"$work/serial"
  openssl req -new -config "$cnf" -utf8 -key "$work/$name.key" -subj "$subject" \
    -out "$work/$name.csr"
  openssl ca -config "$cnf" -batch -notext -preserveDN -utf8 -in "$work/$name.csr" \
    -out "$work/$name.pem" -startdate "$start" -enddate "${end_override:-$end}" \
    -extensions "$extensions" "$@" 2>"$work/$name.log" ||
    { cat "$work/$name.log" >&2; exit 1; }
}

ca_opts=(-cert "$work/ca.pem" -keyfile "$work/ca.key")

key ca -algorithm RSA -pkeyopt rsa_keygen_bits:2048
sign ca 01 "/C=CN/O=Velt Samples/CN=Velt Sample CA" ext_ca -selfsign -keyfile "$work/ca.key"

key rsa -algorithm RSA -pkeyopt rsa_keygen_bits:2048
sign rsa 1001 "/C=CN/ST=Beijing/L=Haidian/O=Velt Samples/OU=Engineering/CN=rsa.example.com/emailAddress=rsa@example.com" \
  ext_leaf "${ca_opts[@]}" -md sha1

key ec -algorithm EC -pkeyopt ec_paramgen_curve:P-256
sign ec 1002 "/C=CN/O=Velt Samples/CN=ec.example.com" ext_ec -selfsign -keyfile "$work/ec.key"

key cn-bmp -algorithm RSA -pkeyopt rsa_keygen_bits:2048
sign cn-bmp 1003 "/C=CN/ST=北京/O=示例单位/CN=测试证书" ext_cn "${ca_opts[@]}"

# The same names as UTF8String: the request takes the mask from the config.
sed 's/^string_mask = default$/string_mask = utf8only/' "$cnf" >"$work/utf8.cnf"
cnf_default=$cnf
cnf=$work/utf8.cnf
key cn-utf8 -algorithm RSA -pkeyopt rsa_keygen_bits:2048
sign cn-utf8 1004 "/C=CN/ST=北京/O=示例单位/CN=测试证书" ext_cn "${ca_opts[@]}"
cnf=$cnf_default

key many-ext -algorithm RSA -pkeyopt rsa_keygen_bits:3072
end_override=20510101120000Z sign many-ext C0FFEE0123456789AB \
  "/C=CN/ST=Shanghai/L=Pudong/O=Velt Samples/OU=Extensions/OU=Second Unit/CN=many.example.com/emailAddress=many@example.com" \
  ext_many "${ca_opts[@]}" -md sha512

key v1 -algorithm RSA -pkeyopt rsa_keygen_bits:1024
# No -extensions: a version 1 certificate.
echo 2001 >"$work/serial"
openssl req -new -config "$cnf" -key "$work/v1.key" -subj "/C=CN/O=Velt Samples/CN=v1.example.com" \
  -out "$work/v1.csr"
openssl ca -config "$cnf" -batch -notext -preserveDN -in "$work/v1.csr" -out "$work/v1.pem" \
  -startdate "$start" -enddate "$end" -md sha1 "${ca_opts[@]}" 2>"$work/v1.log" ||
  { cat "$work/v1.log" >&2; exit 1; }

for name in ca ec cn-bmp cn-utf8 many-ext rsa; do
  openssl x509 -in "$work/$name.pem" -out "$out/$name.pem"
done
openssl x509 -in "$work/rsa.pem" -outform DER -out "$out/rsa.der"
openssl x509 -in "$work/v1.pem" -outform DER -out "$out/v1.der"

{
  echo "Velt sample bundle: every PEM sample in one file."
  for name in ca rsa ec cn-bmp cn-utf8 many-ext; do
    echo
    echo "# $name.pem"
    cat "$out/$name.pem"
  done
} >"$out/bundle.pem"

echo "make-samples: wrote $(ls "$out" | wc -l) files to $out"
