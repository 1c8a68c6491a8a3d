// The official-account platform's and the members' side of the HTTP endpoint, beside the method
// endpoint: /official-account/<S_Name>/callback takes the platform's calls (the address check and
// the posted messages, each signed with the callback token), /official-account/<S_Name>/booking is
// the members' booking page (the address to enter as WeChat_Url). Neither needs a client login;
// a callback with a bad or missing signature is refused before anything is read or written.
#pragma once

#include "http_listener.h"

#include <QUrlQuery>

class Registry;

class OfficialAccountRoute
{
public:
    static constexpr std::string_view pathPrefix = "/official-account/";
    // A platform message is a few hundred bytes and a booking form less; anything larger is refused
    // before it is parsed.
    static constexpr std::size_t maxBodyBytes = 64 * 1024;

    explicit OfficialAccountRoute(Registry &registry) : m_registry(registry) {}

    static bool isOwnPath(std::string_view path) { return path.starts_with(pathPrefix); }
    HttpReply handle(const HttpRequest &request);

private:
    HttpReply callback(const HttpRequest &request, const QString &sName, const QUrlQuery &query);
    HttpReply bookingPage(const HttpRequest &request, const QString &sName, const QUrlQuery &query);

    Registry &m_registry;
};
