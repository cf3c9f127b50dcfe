/*
 * Declares the page that loads a register when it starts and keeps the model, the filter and the
 * filtered result together.
 */
#pragma once

#include "screens/registers/register_model.h"
#include "widgets/kit/page.h"

namespace dizur {

/// The list of the tools, the consumables or the materials.
class RegisterScreen : public Page {
public:
    RegisterScreen(AppSettings settings, RegisterKind kind, const QString& initialQuery = {});

protected:
    Task<> start() override { return m_model.load(); }

private:
    View list();
    View counters();
    View filters();
    const QList<RegisterItem>& hits() const;

    Task<> adjust(Id item, double delta);
    Task<> openDetail(RegisterItem item);

    RegisterModel m_model;
    RegisterFilter m_filter;
    // Keyed by the model's revision and the filter, the two things the hits depend on.
    Memo<std::pair<int, RegisterFilter>, QList<RegisterItem>> m_hits;
};

} // namespace dizur
