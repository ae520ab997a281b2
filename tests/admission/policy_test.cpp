/*
 * Checks whom an admission policy lets in, at a fixed time and with keys made for the test.
 * Without a grant demand, a proof signed over the challenge is enough; with one, the request must
 * also carry a grant signed by a listed key. Both tests see an honest request admitted before they
 * try altered ones, so a refusal can be put down to the alteration.
 */
#include "admission/policy.hpp"

#include <gtest/gtest.h>

#include "admission_fixtures/signing_key.hpp"
#include "kit/results.hpp"

namespace engine::admission {
namespace {

using kit::outcome_of;
using kit::value_of;

// One second before the good grant expires, and the very second at which the expired one does.
constexpr UtcTime now{1000};

TEST(Admission, AProofCountsForOneKeyOneServerAndOneChallenge) {
  const AdmissionPolicy policy{"fingerprint"};
  const AdmissionChallenge challenge = AdmissionPolicy::new_challenge();
  const SigningKey player;
  const AdmissionRequest honest = player.answer(challenge, "fingerprint");
  EXPECT_EQ(value_of(policy.admit(challenge, honest, now)), player.subject());

  // Wrong challenge, wrong server, another player's proof, a foreign key and nothing at all: the
  // one shared message does not tell which part failed.
  const AdmissionRequest forgeries[] = {
      player.answer(AdmissionPolicy::new_challenge(), "fingerprint"),
      player.answer(challenge, "another server"),
      {honest.public_key, SigningKey().answer(challenge, "fingerprint").proof},
      {"AAAA", honest.proof},
      {"", ""},
  };
  for (const AdmissionRequest& forged : forgeries) {
    EXPECT_EQ(outcome_of(policy.admit(challenge, forged, now)), "the join proof is not valid");
  }

  // Spelling faults are told apart from a bad proof. The characters + and / belong to plain
  // base64; base64url has - and _ instead.
  const std::pair<AdmissionRequest, std::string_view> misspelt[] = {
      {{honest.public_key + "=", honest.proof}, "the public_key is padded with =, which base64url here never is"},
      {{honest.public_key, honest.proof + "=="}, "the proof is padded with =, which base64url here never is"},
      {{"a+b/", honest.proof}, "the public_key is not base64url"},
  };
  for (const auto& [request, reason] : misspelt) EXPECT_EQ(outcome_of(policy.admit(challenge, request, now)), reason);
}

TEST(Admission, APublishedServerChecksEveryClaimOfAGrant) {
  const SigningKey service, player;
  const AdmissionPolicy policy{"fingerprint", GrantDemand{{{{"test", service.public_key()}}}}};
  const AdmissionChallenge challenge = AdmissionPolicy::new_challenge();
  AdmissionRequest request = player.answer(challenge, "fingerprint");
  EXPECT_EQ(outcome_of(policy.admit(challenge, request, now)), "this server requires a join grant");

  const GrantClaims good{"quillmarrowden-game",          "acct:7",          1001, "fingerprint",
                         policy.grants->session_binding, request.public_key};
  request.grant = service.grant(good);
  // With a grant the player is known by its subject, no longer by the one derived from the key.
  EXPECT_EQ(value_of(policy.admit(challenge, request, now)), "acct:7");

  // Changes one claim and signs again with the listed key, so the signature holds and only that
  // claim can be refused.
  const auto with = [&](auto GrantClaims::*claim, auto value) {
    GrantClaims claims = good;
    claims.*claim = value;
    return service.grant(claims);
  };
  const std::pair<std::string, std::string> cases[] = {
      {"a.b", "Malformed"},
      {service.grant(good, R"({"alg":"none","kid":"test"})"), "UnsupportedAlgorithm"},
      {service.grant(good, R"({"alg":"EdDSA","kid":"other"})"), "UnknownKey"},
      {player.grant(good), "InvalidSignature"},
      {with(&GrantClaims::exp, 1000), "Expired"},
      {with(&GrantClaims::aud, "other"), R"(InvalidClaim("audience"))"},
      {with(&GrantClaims::sub, "../x"), R"(InvalidClaim("subject"))"},
      {with(&GrantClaims::server_binding, "other"), R"(InvalidClaim("server_binding"))"},
      {with(&GrantClaims::session_binding, "other"), R"(InvalidClaim("session_binding"))"},
      {with(&GrantClaims::public_key, "other"), R"(InvalidClaim("public_key"))"},
  };
  for (const auto& [grant, reason] : cases) {
    // The proof in the request stays valid throughout, which leaves the grant as the only reason
    // to refuse.
    request.grant = grant;
    EXPECT_EQ(outcome_of(policy.admit(challenge, request, now)), "signed grant rejected: " + reason);
  }
}

}  // namespace
}  // namespace engine::admission
