#pragma once

#include "core/numbers.h"

namespace dizur {

enum class StorageMode { Unconfigured, Local, Server };

enum class WorkshopThemePreference { System, Light, Dark };

/// The storage choice and the identity, as SettingsService::load() found them.
struct AppSettings {
    StorageMode mode = StorageMode::Unconfigured;
    QString serverUrl;
    /// Also the workshop's id. Nothing in local mode.
    std::optional<Id> userId;
    std::optional<QString> username;
    std::optional<QString> displayName;
    QString role = QStringLiteral("member");
    std::optional<QString> localProfileId;

    bool isServer() const { return mode == StorageMode::Server; }
    bool isLocal() const { return mode == StorageMode::Local; }
    bool isAdmin() const { return role == u"owner" || role == u"admin"; }

    /// The user id; a state error when there is none.
    Id workshopId() const;

    /// The same storage mode, server address and user id, and in local mode the same profile.
    bool isSameAccount(const AppSettings& other) const;

    /// A digest of the server address and the user id, under which the account's offline data and settings are kept.
    QString accountScope() const;
};

} // namespace dizur
