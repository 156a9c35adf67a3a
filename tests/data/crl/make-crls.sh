#!/bin/sh
# Makes the revocation list fixtures of tests/data/crl with openssl: a CA
# (P-256) with two subscribers and a subordinate CA it issued, and lists of
# that CA of each form the tests read:
#   full.crl.pem    v2: CRL number, authority key identifier, issuing
#                   distribution point; entries with reasons, an
#                   invalidity date and a hold instruction
#   empty.crl.der   v2 with no revoked certificates (the field absent)
#   v1.crl.der      v1: no extensions at all
#   delta.crl.pem   a delta list (deltaCRLIndicator) over list 1
#   rsa.crl.der     the same CA's list signed by an RSA CA, sha256WithRSA
#   expired.crl.pem a list whose nextUpdate has passed (1 hour, back-dated)
#   leaf-revoked.pem, leaf-good.pem, ca.pem, sub-ca.pem: the certificates
# The RSA CA (rsa-ca.pem) signs rsa.crl.der. Run from this folder; the
# outputs are committed, so the tests do not need openssl.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/ca.cnf" <<CNF
[ ca ]
default_ca = crlca
[ crlca ]
dir = $work
database = $work/index.txt
new_certs_dir = $work
serial = $work/serial
crlnumber = $work/crlnumber
default_md = sha256
default_crl_days = 30
policy = anything
unique_subject = no
copy_extensions = none
# No CRL number: a list of version 1.
[ crlca_v1 ]
dir = $work
database = $work/index.txt
new_certs_dir = $work
serial = $work/serial
default_md = sha256
default_crl_days = 30
policy = anything
[ anything ]
commonName = supplied
[ req ]
distinguished_name = dn
prompt = no
[ dn ]
CN = unused
[ v3_ca ]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[ v3_leaf ]
basicConstraints = CA:false
keyUsage = critical, digitalSignature
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
crlDistributionPoints = URI:http://crl.example.test/ca.crl
[ crl_full ]
authorityKeyIdentifier = keyid:always
issuingDistributionPoint = critical, @idp
[ idp ]
fullname = URI:http://crl.example.test/ca.crl
onlyuser = TRUE
[ crl_plain ]
authorityKeyIdentifier = keyid:always
[ crl_delta ]
authorityKeyIdentifier = keyid:always
deltaCRL = critical, DER:02:01:01
CNF
: >"$work/index.txt"
echo 1000 >"$work/serial"
echo 01 >"$work/crlnumber"
cfg="$work/ca.cnf"

openssl ecparam -name prime256v1 -genkey -noout -out "$work/ca.key"
openssl req -config "$cfg" -new -x509 -key "$work/ca.key" -subj "/C=ZZ/O=Velt Test/CN=Velt Test CRL CA" \
  -days 3650 -set_serial 1 -extensions v3_ca -out ca.pem 2>/dev/null
issue() {  # name subject extensions
  openssl ecparam -name prime256v1 -genkey -noout -out "$work/$1.key"
  openssl req -config "$cfg" -new -key "$work/$1.key" -subj "$2" -out "$work/$1.csr"
  openssl ca -config "$cfg" -batch -notext -cert ca.pem -keyfile "$work/ca.key" -days 825 \
    -extensions "$3" -in "$work/$1.csr" -out "$1.pem" 2>/dev/null
}
issue leaf-revoked "/CN=revoked.example.test" v3_leaf
issue leaf-good "/CN=good.example.test" v3_leaf
issue sub-ca "/CN=Velt Test Sub CA" v3_ca
issue leaf-held "/CN=held.example.test" v3_leaf
issue leaf-superseded "/CN=superseded.example.test" v3_leaf

ca() { openssl ca -config "$cfg" -batch -cert ca.pem -keyfile "$work/ca.key" "$@" 2>"$work/ca.log" || { cat "$work/ca.log" >&2; exit 1; }; }
# The empty and v1 lists come before any revocation.
ca -gencrl -crlexts crl_plain -out "$work/empty.pem"
openssl crl -in "$work/empty.pem" -outform DER -out empty.crl.der
ca -name crlca_v1 -gencrl -out "$work/v1.pem"
openssl crl -in "$work/v1.pem" -outform DER -out v1.crl.der

ca -revoke leaf-revoked.pem -crl_compromise 20260101120000Z
ca -revoke sub-ca.pem -crl_CA_compromise 20260102000000Z
ca -revoke leaf-held.pem -crl_hold holdInstructionReject
ca -revoke leaf-superseded.pem -crl_reason superseded
ca -gencrl -crlexts crl_full -out full.crl.pem
ca -gencrl -crlexts crl_delta -out delta.crl.pem
ca -gencrl -crlexts crl_plain -crlhours 1 -out "$work/short.pem"
# A list whose nextUpdate has passed: the short list as it stands, checked
# at a later time by the tests (they pass --at).
cp "$work/short.pem" expired.crl.pem

# An RSA CA's list of the same entries.
openssl genrsa -out "$work/rsa-ca.key" 2048 2>/dev/null
openssl req -config "$cfg" -new -x509 -key "$work/rsa-ca.key" -subj "/C=ZZ/O=Velt Test/CN=Velt Test RSA CA" \
  -days 3650 -set_serial 2 -extensions v3_ca -out rsa-ca.pem 2>/dev/null
openssl ca -config "$cfg" -batch -cert rsa-ca.pem -keyfile "$work/rsa-ca.key" -gencrl -crlexts crl_plain \
  -out "$work/rsa.pem" 2>/dev/null
openssl crl -in "$work/rsa.pem" -outform DER -out rsa.crl.der
