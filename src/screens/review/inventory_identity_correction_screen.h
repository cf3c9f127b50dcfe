#pragma once

#include "models/stock/identity_fields.h"
#include "screens/review/identity_operations.h"
#include "screens/review/lot_photo.h"
#include "widgets/kit/page.h"
#include "widgets/review/confirmed_write.h"

#include <map>

namespace dizur {

/// Gives one lot an identity that a person has reviewed field by field. Answers true once a correction has been
/// sent, whatever came of it.
class InventoryIdentityCorrectionScreen : public PageOf<bool> {
public:
    explicit InventoryIdentityCorrectionScreen(CorrectionOperations operations, QString evidenceNote = {});

    /// A field or a reason that was filled in and not yet sent.
    bool hasUnsavedInput() const override;

protected:
    Task<> start() override;
    Task<bool> mayClose() override { return ready(!m_write.isBusy()); }

private:
    View content();
    View header();
    View blockers() const;
    View fieldsCard();
    View field(const IdentityField& field);
    View consentCard();

    bool isSingle() const { return m_preview->isSingle(); }
    Question question() const;
    Task<> save();
    Task<QString> send(InventoryIdentityCorrection::Form form);

    CorrectionOperations m_operations;
    QString m_evidenceNote;
    bool m_loading = true;
    std::optional<CorrectionPreview> m_preview;
    LotPhoto m_thumbnail{u"Miniatyrbilden"_s};
    std::map<QString, QString> m_texts; ///< the fields are bound to its values
    IdentityConsent m_consent;
    bool m_lacksName = false;
    bool m_lacksReason = false;
    QString m_error;
    ConfirmedWrite m_write;
};

} // namespace dizur
