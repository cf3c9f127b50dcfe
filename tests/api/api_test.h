#pragma once

#include "services/api/api_service.h"
#include "support/sandbox.h"
#include "support/stand_in_server.h"

namespace dizur {

/// A client with the tokens "a1" and "r1", and a server that expects nothing yet.
class ApiTest : public testing::Test {
protected:
    ApiTest() { tokens = {{"auth_access_token", "a1"}, {"auth_refresh_token", "r1"}}; }

    Sandbox sandbox;
    QMap<QString, QString>& tokens = sandbox.secureStore.values;
    StandInServer server;
    ApiService api{server.url()};
};

} // namespace dizur
