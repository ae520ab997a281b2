/*
 * Takes the service's address from a compile-time macro, without overrides.
 */
#include "executable_api/route.hpp"

namespace game::executable_api {

ServiceRoute ServiceRoute::production() { return {.base_url = QM_SERVICE_URL}; }

}  // namespace game::executable_api
