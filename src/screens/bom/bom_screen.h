#pragma once

#include "screens/bom/bom_model.h"
#include "widgets/kit/page.h"

namespace dizur {

/// Checks a component list against the stock: what is surely there, what only might fit, and what is missing.
class BomScreen : public Page {
public:
    /// A new list is linked to `projectId` when it is saved.
    explicit BomScreen(const AppSettings& settings, std::optional<Id> projectId = {});

    bool hasUnsavedInput() const override { return m_model.hasUnsavedInput(); }

protected:
    Task<> start() override { return m_model.load(); }

private:
    View checkList();
    View listCard();
    View reservationsUnread();
    View summary();
    View resultButtons();
    bool hasResult() const { return !m_model.result().lines.isEmpty(); }
    Task<> copyShortage();

    BomModel m_model;
};

} // namespace dizur
