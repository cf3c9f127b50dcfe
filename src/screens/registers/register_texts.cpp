/*
 * Keeps the Swedish wording of the registers in three constant tables and hands out the one that
 * belongs to a register kind. Code that handles any register can then take its titles, labels and
 * messages from here instead of branching on the kind itself.
 */
#include "screens/registers/register_texts.h"

namespace dizur {
namespace {

// Pieces that begin with a space are appended directly to other text, so 12 items read "12
// poster", and dropping that space would join the words. No unitHint or alertOff is set here,
// which leaves both as empty strings.
const RegisterTexts tools{
    .label = u"Verktyg"_s,
    .noun = u"verktyg"_s,
    .title = u"Verktyg"_s,
    .heading = u"Verktygsregister"_s,
    .introduction =
        u"Elektronik, snickeri och övriga verktyg på samma ställe. Sök här innan du köper ännu en dubblett."_s,
    .counted = u" poster"_s,
    .searchLabel = u"Sök verktyg, kategori, modell eller plats"_s,
    .addLabel = u"Lägg till verktyg"_s,
    .noMatch = u"Inga verktyg matchar sökningen."_s,
    .deleteTitle = u"Ta bort verktyg?"_s,
    .deleteEnding = u" ur verktygsregistret?"_s,
    .photoTitle = u"Verktygsbild"_s,
    .quantityLabel = u"Antal"_s,
};

// The only table that fills in every field, unitHint included.
const RegisterTexts consumables{
    .label = u"Förbrukningsvara"_s,
    .noun = u"förbrukningsmaterial"_s,
    .title = u"Förbrukningsmaterial"_s,
    .heading = u"Förbrukningsmaterial"_s,
    .introduction = u"Aktivera Larm för lågt saldo bara på de varor du vill lagerbevaka."_s,
    .counted = u" varor"_s,
    .searchLabel = u"Sök förbrukning, kategori eller plats"_s,
    .addLabel = u"Lägg till"_s,
    .noMatch = u"Inga förbrukningsvaror matchar filtret."_s,
    .deleteTitle = u"Ta bort förbrukningsvara?"_s,
    .deleteEnding = u"?"_s,
    .photoTitle = u"Bild på förbrukningsmaterial"_s,
    .quantityLabel = u"Nuvarande mängd"_s,
    .unitHint = u"st, ml, m…"_s,
    .alertOff = u"Ingen lagerbevakning för den här varan."_s,
};

// Without a unitHint of its own, this register gives an empty one, unlike the consumables.
const RegisterTexts materials{
    .label = u"Material"_s,
    .noun = u"material"_s,
    .title = u"Material"_s,
    .heading = u"Materiallager"_s,
    .introduction = u"Elmaterial, VVS, fästdon och annat bygg-/reparationsmaterial som inte hör hemma bland "
                    "elektronikkomponenter eller verktyg."_s,
    .counted = u" materialposter"_s,
    .searchLabel = u"Sök material, kategori eller plats"_s,
    .addLabel = u"Lägg till material"_s,
    .noMatch = u"Inget material matchar sökningen."_s,
    .deleteTitle = u"Ta bort material?"_s,
    .deleteEnding = u"?"_s,
    .photoTitle = u"Lägg till bild"_s,
    .quantityLabel = u"Mängd"_s,
    .alertOff = u"Ingen lagerbevakning för den här materialposten."_s,
};

} // namespace

const RegisterTexts& RegisterTexts::of(RegisterKind kind)
{
    // A kind that is neither Tool nor Consumable gets the materials table, so a new kind would
    // show those texts until it has a branch here. The tables live as long as the program, so a
    // caller may keep the reference.
    return kind == RegisterKind::Tool ? tools : kind == RegisterKind::Consumable ? consumables : materials;
}

} // namespace dizur
