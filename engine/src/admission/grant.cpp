/*
 * Splits a join grant into header, claims and signature, and hands out the claims only once the
 * signature holds. The header is read first because it names the key to check with; the claims are
 * not parsed until that check has passed.
 */
#include "admission/grant.hpp"

#include <algorithm>

#include "admission/signature.hpp"
#include "support/base64.hpp"
#include "support/json.hpp"

namespace engine::admission {
namespace {

using enum GrantError::Kind;

struct GrantHeader {
  std::string alg;
  std::string kid;
};

constexpr auto schema_of(schema::Of<GrantHeader>) {
  using Self = GrantHeader;
  return schema::record("GrantHeader", QM_FIELD(alg), QM_FIELD(kid));
}

std::unexpected<GrantError> rejected(GrantError::Kind kind) { return std::unexpected(GrantError{kind}); }

// Bad base64url and a document that does not fit the record both end as `Malformed`.
template <class Record>
Result<Record, GrantError> decode_segment(std::string_view segment) {
  const Result<Bytes> document = base64::decode_url(segment);
  if (!document) return rejected(Malformed);
  Result<Record> record = json::read<Record>(text_of(*document));
  if (!record) return rejected(Malformed);
  return *std::move(record);
}

}  // namespace

Result<GrantClaims, GrantError> GrantVerifier::verify(std::string_view grant) const {
  if (std::ranges::count(grant, '.') != 2) return rejected(Malformed);
  // The signature covers header and claims with the dot between them. In "aa.bbb.cc" the signed
  // text is "aa.bbb", the header size 2, and the signature starts at 7.
  const std::string_view signed_text = grant.substr(0, grant.rfind('.'));
  const std::size_t header_size = grant.find('.');

  const GrantHeader header = QM_TRY(decode_segment<GrantHeader>(grant.substr(0, header_size)));
  if (header.alg != "EdDSA") return rejected(UnsupportedAlgorithm);
  const Bytes* key = find_value(keys, header.kid);
  if (!key) return rejected(UnknownKey);

  const Result<Bytes> signature = base64::decode_url(grant.substr(signed_text.size() + 1));
  if (!signature || !is_signed_by(*key, signed_text, *signature)) return rejected(InvalidSignature);
  return decode_segment<GrantClaims>(signed_text.substr(header_size + 1));
}

}  // namespace engine::admission
