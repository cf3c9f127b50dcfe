/*
 * Shows an imported conversation in one of three ways: a three-line excerpt, cards for each
 * speaker, or the raw source. The header's buttons change nothing but the State, and rebuildOn()
 * sees the change and builds the body again. The State belongs to the caller and must outlive the
 * view.
 */
#include "screens/projects/imports/imported_repair_dialogue.h"

#include "core/lists.h"
#include "core/numbers.h"
#include "models/projects/repair_dialogue.h"
#include "widgets/kit/kit.h"
#include "widgets/kit/long_text.h"

namespace dizur {
namespace {

using State = ImportedRepairDialogue::State;

View readableMarkdown(const QString& body)
{
    // The bold stretches are positions in the readable text, not in the Markdown body, so the two
    // must be used together.
    const ReadableMarkdown readable(body);
    return longText(readable.text,
        mapped(readable.bold, [](const auto& stretch) { return Span{stretch.start, stretch.length, true}; }));
}

View sectionCard(const DialogSection& section)
{
    const View speaker =
        row({icon(section.isUser ? Icon::Person : Icon::SmartToy).size(16), text(section.label).size(12).bold()});
    const PanelView bubble = panel(column({speaker, readableMarkdown(section.body)}))
                                 .background(section.isUser ? Tone::PrimaryContainer : Tone::SurfaceLow)
                                 .border(Tone::OutlineVariant)
                                 .radius(12)
                                 .padding(12)
                                 .align(section.isUser ? Qt::AlignRight : Qt::AlignLeft);
    // A long text scrolls in a box, which has no width of its own.
    return column({section.body.size() > 2000 ? bubble.width(850) : bubble.maxWidth(850)});
}

View sectionCards(const QList<DialogSection>& sections)
{
    // Up to 40 sections are all built at once. From 41 they go into a virtual list, which gets a
    // fixed height of 560 to scroll in.
    constexpr qsizetype mostAtOnce = 40;
    if (sections.size() <= mostAtOnce)
        return forEach(sections, sectionCard).gap(12);
    return virtualList(sections, sectionCard).gap(12).padding({0, 0, 12, 0}).height(560);
}

View header(qsizetype sectionCount, State& state)
{
    // The labels name what a press will do, not the present state.
    const auto foldLabel = [&state] { return state.expanded ? u"Fäll ihop"_s : u"Läs dialog"_s; };
    const auto sourceLabel = [&state] { return state.showSource ? u"Visa dialog"_s : u"Visa källtext"_s; };
    return row({
        icon(Icon::Forum).size(18),
        text(u"Importerad dialog · "_s + intText(sectionCount) + u" delar"_s).medium(),
        textButton(foldLabel, [&state] { state.expanded = !state.expanded; }).dense(),
        textButton(sourceLabel, [&state] { state.showSource = !state.showSource; })
            .dense()
            .visibleWhen(&state.expanded),
    });
}

} // namespace

ImportedRepairDialogue::ImportedRepairDialogue(const QString& source, State& state)
{
    const QList<DialogSection> sections = explicitSections(source);
    // Source and sections are copied, because the body is built again after the constructor has
    // returned.
    const auto body = [source, sections, &state]() -> View {
        // value(0) gives an empty section when the source has none, so the excerpt is blank
        // instead of reading past the end. Folded, showSource has no effect but is remembered.
        if (!state.expanded)
            return text(sections.value(0).body).lines(3);
        return state.showSource ? longText(source) : sectionCards(sections);
    };
    // Both switches are watched as one pair, so a change in either rebuilds the body.
    const auto mode = [&state] { return std::pair(state.expanded, state.showSource); };
    add(column({header(sections.size(), state), rebuildOn(mode, body)}).widget());
}

} // namespace dizur
