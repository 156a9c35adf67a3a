#!/usr/bin/env bash
# Generates the certificate corpus of the benchmarks with the openssl command
# line.
#
#   scripts/make-bench-corpus.sh OUT_DIR [COUNT]
#
# OUT_DIR (a build-tree directory; its former contents are replaced)
# receives:
#   generated/NNNN.der  COUNT (default 1000) end-entity certificates: RSA-2048
#                       and P-256 keys, issued by three CAs (two RSA, one
#                       P-256), 3 to 8 extensions each, names in
#                       PrintableString or UTF8String (some with non-ASCII
#                       text), some with an emailAddress (IA5String);
#   ca-store/NNNN.der   every certificate of the system CA store, read where
#                       `openssl version -d` says (certs/*.pem, or the cert.pem
#                       bundle when the folder has no PEM files);
#   stamp               written last, so an interrupted run is redone.
# Keys and work files stay in OUT_DIR/work. A few keys serve all
# certificates, so the run takes a few seconds: the certificates are made
# in parallel, one openssl process each.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 OUT_DIR [COUNT]" >&2
  exit 2
fi
command -v openssl >/dev/null 2>&1 || { echo "$0: openssl not found" >&2; exit 1; }

out=$1
count=${2:-1000}
case $out in
  "" | / | . | ..) echo "$0: refusing to replace '$out'" >&2; exit 2 ;;
esac
work=$out/work
rm -rf "$out"
mkdir -p "$work" "$out/generated" "$out/ca-store"
log=$work/openssl.log
: >"$log"

ossl() {
  if ! openssl "$@" >>"$log" 2>&1; then
    echo "$0: openssl $* failed:" >&2
    tail -n 20 "$log" >&2
    exit 1
  fi
}

# ---- configuration ---------------------------------------------------------
# Subjects come from -subj; VELT_MASK picks their string types (utf8only:
# UTF8String; nombstr: PrintableString for printable text). Section eN gives
# N extensions together with the subjectAltName added on the command line;
# the key identifiers openssl would add by default are listed or refused.
{
  cat <<'EOF'
[req]
distinguished_name = dn
string_mask = $ENV::VELT_MASK
utf8 = yes
prompt = no
[dn]
CN = unused
EOF
  lines=(
    "basicConstraints = CA:FALSE"
    "keyUsage = critical, digitalSignature, keyEncipherment"
    "subjectKeyIdentifier = hash"
    "authorityKeyIdentifier = keyid"
    "extendedKeyUsage = serverAuth, clientAuth"
    "crlDistributionPoints = URI:http://crl.example.com/bench.crl"
    "authorityInfoAccess = OCSP;URI:http://ocsp.example.com/, caIssuers;URI:http://ca.example.com/ca.crt"
  )
  for n in 3 4 5 6 7 8; do
    echo "[e$n]"
    for ((k = 0; k < n - 1; k++)); do echo "${lines[$k]}"; done
    if ((n - 1 < 3)); then echo "subjectKeyIdentifier = none"; fi
    if ((n - 1 < 4)); then echo "authorityKeyIdentifier = none"; fi
  done
  cat <<'EOF'
[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
EOF
} >"$work/bench.cnf"

# ---- keys and CAs ----------------------------------------------------------
rsa_keys=6
ec_keys=4
for ((k = 0; k < rsa_keys; k++)); do
  ossl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/rsa$k.key" &
done
for ((k = 0; k < ec_keys; k++)); do
  ossl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$work/ec$k.key" &
done
ossl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/ca_a.key" &
ossl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$work/ca_b.key" &
ossl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$work/ca_c.key" &
wait

make_ca() {  # NAME MASK SUBJECT
  VELT_MASK=$2 ossl req -new -x509 -config "$work/bench.cnf" -utf8 -key "$work/$1.key" \
    -subj "$3" -days 7300 -sha256 -set_serial 1 -extensions ca -out "$work/$1.pem"
}
make_ca ca_a nombstr "/C=US/O=Bench Trust Services/OU=Issuing/CN=Bench RSA CA A"
make_ca ca_b utf8only "/C=CN/ST=Beijing/O=基准测试认证中心/CN=Bench RSA CA B"
make_ca ca_c utf8only "/C=DE/O=Bench Trust GmbH/CN=Bench ECC CA C"

# ---- end-entity certificates -------------------------------------------------
# leaf I: every choice below is a function of I, so a rerun makes the same
# kinds of certificates (the keys and signatures differ).
leaf() {
  local i=$1
  local key ca mask subject n digest
  if ((i % 10 < 7)); then key=rsa$((i % rsa_keys)); else key=ec$((i % ec_keys)); fi
  case $((i % 10)) in
    0 | 1 | 2 | 3 | 4) ca=ca_a ;;
    5 | 6 | 7 | 8) ca=ca_b ;;
    *) ca=ca_c ;;
  esac
  local host="host$i.example.com"
  local cities=(Boston Denver Portland Austin Chicago Seattle)
  local city=${cities[$((i % 6))]}
  if ((i % 2 == 0)); then
    mask=utf8only
    if ((i % 8 == 0)); then city="Zürich"; fi
    if ((i % 24 == 8)); then city="北京市"; fi
  else
    mask=nombstr
  fi
  subject="/C=US/ST=State $((i % 50))/L=$city/O=Bench Example Org $((i % 37))"
  if ((i % 3 != 0)); then subject="$subject/OU=Unit $((i % 11))/OU=Department of Benchmarks"; fi
  subject="$subject/CN=$host"
  if ((i % 4 == 1)); then subject="$subject/emailAddress=admin$i@example.com"; fi
  n=$((3 + i % 6))
  digest=sha256
  if ((i % 7 == 0)); then digest=sha384; fi
  VELT_MASK=$mask openssl req -new -x509 -config "$work/bench.cnf" -utf8 \
    -key "$work/$key.key" -CA "$work/$ca.pem" -CAkey "$work/$ca.key" -subj "$subject" \
    -set_serial "0x$(printf '%04X' "$i")5EED$(printf '%08X' $((i * 2654435761 % 4294967296)))" \
    -days $((90 + i % 700)) -"$digest" -extensions "e$n" \
    -addext "subjectAltName=DNS:$host,DNS:www.$host" \
    -outform DER -out "$out/generated/$(printf '%04d' "$i").der" 2>>"$work/leaf.$i.log" ||
    { echo "$0: certificate $i failed:" >&2; cat "$work/leaf.$i.log" >&2; return 1; }
  rm -f "$work/leaf.$i.log"
}
export -f leaf
export work out rsa_keys ec_keys
jobs=$(nproc 2>/dev/null || echo 2)
seq 0 $((count - 1)) | xargs -P "$jobs" -n 25 bash -c 'set -e; for i; do leaf "$i"; done' _

# ---- the system CA store -----------------------------------------------------
ssl_dir=$(openssl version -d | sed -n 's/^OPENSSLDIR: "\(.*\)"$/\1/p')
store=$ssl_dir/certs
shopt -s nullglob
pems=("$store"/*.pem)
if [ ${#pems[@]} -eq 0 ] && [ -f "$ssl_dir/cert.pem" ]; then
  # One bundle: split it into one PEM file per certificate.
  mkdir -p "$work/bundle"
  awk -v dir="$work/bundle" '
    /-----BEGIN CERTIFICATE-----/ { n++; file = sprintf("%s/%04d.pem", dir, n) }
    file { print > file }
    /-----END CERTIFICATE-----/ { close(file); file = "" }' "$ssl_dir/cert.pem"
  pems=("$work/bundle"/*.pem)
fi
k=0
for pem in "${pems[@]}"; do
  # A file that holds no certificate is left out.
  if openssl x509 -in "$pem" -outform DER -out "$out/ca-store/$(printf '%04d' "$k").der" \
    2>>"$log"; then
    k=$((k + 1))
  fi
done

generated=$(find "$out/generated" -name '*.der' | wc -l)
echo "wrote $generated generated and $k CA store certificates to $out"
date >"$out/stamp"
