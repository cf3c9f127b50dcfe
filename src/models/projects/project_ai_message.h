#pragma once

#include "core/json.h"
#include "core/timestamp.h"

namespace dizur {

/// The models that a question can be put to, from the cheapest.
enum class AiTier { Vurod, Vave, Radov };

/// As the server spells it.
QString tierKey(AiTier tier);
QString tierName(AiTier tier);
/// In any letter case.
std::optional<AiTier> tierFromKey(const QString& key);

/// A question or an answer in a project's chat.
class ProjectAiMessage : public Record {
public:
    using Record::Record;

    const Json& id() const { return m_json["id"]; }
    bool isFromUser() const { return m_json["role"] == "user"; }
    bool isFromAssistant() const { return m_json["role"] == "assistant"; }
    QString content() const { return m_json["content"].text(); }
    /// What the read copy lists it as.
    QString offlineTitle() const;

    /// Trimmed. Older answers lack these two.
    QString model() const { return m_json["model"].rowText(); }
    QString assistantMode() const { return m_json["assistant_mode"].rowText(); }

    /// In local time, from the first of the keys that servers have used for it.
    std::optional<Timestamp> time() const;
};

} // namespace dizur
