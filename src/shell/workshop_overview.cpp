/*
 * Builds the start page in the constructor: a search field and a set of tiles, which all lead away
 * through the one open callback. Apart from that callback the page keeps only the text typed into
 * the field.
 */
#include "shell/workshop_overview.h"

#include "widgets/kit/kit.h"

namespace dizur {

WorkshopOverview::WorkshopOverview(const AppSettings& settings, OpenRoute open) : m_open(std::move(open))
{
    // Reads m_query when it runs, not when it is made, so the arrow and Enter both send the text
    // as it then stands, trimmed: " lm317 " goes out as "lm317". An empty field opens the search
    // as well, with an empty text.
    const Action search = [this] { m_open(u"/search"_s, trim(m_query)); };
    setTitle(u"Översikt"_s);
    setBody(scrollable().padding(24).of(column({
        heading(settings.displayName.value_or(u"Min dizur"_s)).size(28),
        text(settings.isServer() ? u"Servertryvo · allt samlat på ett ställe"_s : u"Lokal dizur"_s).muted(),
        space(4),
        textField(u"Sök i hela Dizur"_s, m_query)
            .hint(u"Komponent, verktyg, material, plats eller projekt…"_s)
            .prefixIcon(Icon::Search)
            .suffix(iconButton(Icon::ArrowForward, u"Sök"_s, search).dense())
            .onEnter(search),
        space(4),
        wrap().gap(14).of({
            tile(Icon::Memory, u"Lager"_s, u"Komponenter, verktyg, förbrukning och material."_s, u"/stock/overview"_s),
            tile(Icon::Handyman, u"Projekt"_s, u"Arbetsjournal, bilder, kamera och AI."_s, u"/projects/active"_s),
            tile(Icon::PhotoCamera, u"Identifiera"_s, u"Fotografera och identifiera komponenter."_s,
                u"/identify/component"_s),
            tile(Icon::School, u"Dizur för dummies"_s, u"Snabbstöd vid elektronikarbete."_s, u"/dummies"_s),
        }),
    })));
}

View WorkshopOverview::tile(Icon symbol, const QString& name, const QString& description, const QString& route)
{
    const View content =
        column({icon(symbol).size(34).color(Tone::Primary), title(name), text(description).muted().lines(2)});
    // The route is copied because the caller's string is a temporary; std::nullopt says that there
    // are no arguments.
    return card(content).padding(20).sized(310, 155).onTap([this, route] { m_open(route, std::nullopt); });
}

} // namespace dizur
