// A server fixture whose own instances run with chosen HTTP limits (the defaults unless a test
// says otherwise), reached by port.
#pragma once

#include "raw_http.h"
#include "server_fixture.h"

class LimitsFixture : public ServerFixture
{
protected:
    void TearDown() override
    {
        m_limited.clear();
        ServerFixture::TearDown();
    }
    // Starts a server on the fixture's databases with `limits`; returns its port.
    int startWithLimits(const HttpLimits &limits = {})
    {
        ServerConfig c = config();
        c.http = limits;
        m_limited.push_back(std::make_unique<ServerInstance>(c, connectionPassword, QStringLiteral("127.0.0.1"), 0));
        m_limited.back()->start();
        return m_limited.back()->port();
    }

    const std::string auth = basicAuthorization(defaultClient.toStdString(), connectionPassword.toStdString());

private:
    std::vector<std::unique_ptr<ServerInstance>> m_limited;
};
