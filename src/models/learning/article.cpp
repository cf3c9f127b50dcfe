/*
 * Holds the handbook's articles as data in the program itself and tells whether one of them
 * contains a search text. handbook() hands out one shared list in a fixed order, and matches() is
 * asked of one article at a time, so filtering is left to the caller and the list stays as it is.
 * The search reads the same texts that the table fills in, so a word added to an article's
 * keywords or paragraphs is found without any index to rebuild. Neither function reads a file:
 * pictures are given as paths only, and other illustrations as a value of Article::Visual.
 */
#include "models/learning/article.h"

#include "core/text.h"

namespace dizur {

// The query must already be in lower case, since only the article's side is lowered here: "smd"
// finds the first article, but "SMD" finds none. An empty query is contained in every text, so it
// matches every article. The query is one run of characters, not a set of words: "smd dip" hits
// the first article because the two keywords stand next to each other, while "dip smd" does not.
// It is not trimmed either, so a space at its end has to be found in the text as well. Parts of
// words count, so "led" also hits "ledningarna".
bool Article::matches(const QString& query) const
{
    // The texts are joined with spaces so that the end of one and the start of the next stay
    // separate words. A query may still run across such a seam, as "grunder hålmonterat" does in
    // the first article. toLower handles å, ä and ö and does not depend on the system's locale,
    // but it strips no accents, so "motstand" does not find "motstånd". The image path and the
    // visual are left out, so the file name 04_motstand.png gives no hit either. The joined text
    // is built anew for each call and then discarded.
    return (QStringList{title, category, summary} + paragraphs + keywords).join(u' ').toLower().contains(query);
}

// The order here is the order that callers get. Articles of one category need not stand together:
// "Grunder" opens the list and comes back after "Mätning" with the transistors, so a caller that
// groups them has to gather by category. Categories are plain texts with no list of allowed ones,
// so a new article must spell its category exactly as the others do to be equal to them. The
// numbers in the image names count the pictures and not the articles: 05_felsokning.png belongs to
// the sixth article, because the fifth has a calculator and no picture.
const QList<Article>& handbook()
{
    // Each article sets either an image or a visual, and the member left out keeps its default.
    // Designated initializers must follow the order in which Article declares its members, so a
    // new one cannot be put just anywhere. Within a paragraph, adjacent string literals merge into
    // one before _s applies, so the line breaks in the source do not reach the text. Each piece
    // but the last ends with a space, or two words would run together, and a comma starts a new
    // paragraph. Keywords can carry spellings that the text lacks: "rele" finds the relay article
    // although "relä" does not contain it.
    static const QList<Article> articles = {
        {
            .title = u"Kapslingar, footprint och storlekar"_s,
            .category = u"Grunder"_s,
            .image = u"assets/dummies/01_kapslingar.png"_s,
            .summary = u"Hålmonterat, SMD, vanliga kapslingar och storlekskoder."_s,
            .keywords = {u"smd"_s, u"dip"_s, u"soic"_s, u"sot"_s, u"0805"_s, u"footprint"_s, u"kapsling"_s},
            .paragraphs =
                {
                    u"Kapslingen är komponentens fysiska form: kroppen och benen. Footprint är mönstret av hål "
                    "eller lödytor på kretskortet som kapslingen ska passa i. Hålmonterade komponenter har ben "
                    "som går genom kortet, medan ytmonterade (SMD) löds direkt på ytan. Koder som 0603 och 0805 "
                    "anger längd och bredd i hundradels tum, så 0805 är ungefär 2,0 × 1,25 mm."_s,
                    u"Samma krets säljs ofta i flera kapslingar. Innan du beställer en ersättare: räkna benen, mät "
                    "avståndet mellan dem (pitch) och kroppens storlek, och se efter om den är hålmonterad eller "
                    "ytmonterad. Jämför sedan med måttritningen i databladet."_s,
                },
        },
        {
            .title = u"Keramisk vs elektrolyt"_s,
            .category = u"Grunder"_s,
            .image = u"assets/dummies/02_kondensatorer.png"_s,
            .summary = u"Skillnader, polaritet, märkning och vanliga användningsområden."_s,
            .keywords = {u"kondensator"_s, u"elektrolyt"_s, u"keramisk"_s, u"polaritet"_s},
            .paragraphs =
                {
                    u"Keramiska kondensatorer är små, saknar normalt polaritet och kan monteras åt valfritt håll. "
                    "Elektrolytkondensatorer rymmer mer och jämnar ofta ut matningsspänningen, men de har plus "
                    "och minus. Randen på en aluminiumelektrolyt visar minus; på en tantalkondensator visar "
                    "strecket i stället plus. En felvänd elektrolyt kan bli het och spricka."_s,
                    u"Välj en ersättare med samma kapacitans och minst samma märkspänning. I switchade nätaggregat "
                    "ska den också ha låg ESR och tåla minst samma temperatur. Stora kondensatorer kan hålla "
                    "livsfarlig spänning långt efter att sladden dragits ur: ladda ur dem genom ett lämpligt "
                    "motstånd och kontrollmät innan du rör kortet."_s,
                },
        },
        {
            .title = u"Söka komponenter och läsa en BOM"_s,
            .category = u"Grunder"_s,
            .image = u"assets/dummies/03_sok_bom.png"_s,
            .summary = u"Sök smart och kontrollera värde, kapsling och gränsvärden."_s,
            .keywords = {u"bom"_s, u"datablad"_s, u"ersättare"_s, u"artikelnummer"_s},
            .paragraphs =
                {
                    u"En BOM (bill of materials) är komponentlistan för ett bygge. Varje rad anger var komponenten "
                    "sitter, hur många som behövs och vad det är. Finns det ett artikelnummer söker du i första "
                    "hand på det, tecken för tecken: ändelsen kan betyda en annan kapsling eller temperaturklass."_s,
                    u"Saknas artikelnummer jämför du funktion, värde, tolerans, kapsling och gränsvärden för "
                    "spänning, ström och effekt. En komponent som nästan stämmer är bara en kandidat tills du har "
                    "kontrollerat dess datablad, även benens ordning."_s,
                },
        },
        {
            .title = u"Motstånd och färgringar"_s,
            .category = u"Grunder"_s,
            .image = u"assets/dummies/04_motstand.png"_s,
            .summary = u"Färgringar, multiplikator och tolerans."_s,
            .keywords = {u"motstånd"_s, u"resistor"_s, u"ohm"_s, u"färgringar"_s},
            .paragraphs =
                {
                    u"Ett vanligt motstånd har ingen polaritet och kan monteras åt valfritt håll. Färgringarna "
                    "visar resistans och tolerans, inte riktning. De första ringarna är siffror, nästa är en "
                    "multiplikator och den sista visar hur mycket värdet får avvika."_s,
                    u"Mät alltid strömlöst. På kortet kan andra komponenter ligga parallellt och ge ett för lågt "
                    "värde. Verkar värdet fel löder du loss ena benet och mäter igen innan du dömer ut "
                    "motståndet."_s,
                },
        },
        {
            .title = u"Räkna ut motstånd med färgringar"_s,
            .category = u"Kalkylatorer"_s,
            .visual = Article::Visual::ResistorCalculator,
            .summary = u"Välj färgen på varje band och få resistans, tolerans och ett tydligt motstånd direkt."_s,
            .keywords = {u"motstånd"_s, u"resistor"_s, u"färgring"_s, u"färgkod"_s, u"ohm"_s, u"tolerans"_s,
                u"kalkylator"_s},
            .paragraphs =
                {
                    u"På ett motstånd med fyra band är de två första siffror, det tredje multiplikator och det "
                    "fjärde tolerans. Gul, violett, röd och guld betyder 47 × 100 Ω, alltså 4,7 kΩ ±5 %. Med fem "
                    "band är de tre första siffror."_s,
                    u"Toleransbandet sitter ofta lite längre från de andra. Håll det åt höger och läs från "
                    "vänster. Guld och silver är aldrig det första bandet."_s,
                    u"Jämför ditt motstånd med kalkylatorns bild i bra ljus, eftersom brunt, rött och orange lätt "
                    "blandas ihop och värme kan ändra färgerna. Kontrollera till sist värdet med en multimeter."_s,
                },
        },
        {
            .title = u"Felsökning light"_s,
            .category = u"Felsökning"_s,
            .image = u"assets/dummies/05_felsokning.png"_s,
            .summary = u"En enkel ordning från visuell kontroll till mätning."_s,
            .keywords = {u"felsökning"_s, u"mätning"_s, u"visuell kontroll"_s},
            .paragraphs =
                {
                    u"Bryt strömmen och börja med att titta, gärna med lupp. Leta efter brännmärken, sprickor, "
                    "svullna kondensatorer, dåliga lödningar och lösa kontakter. Fotografera innan du ändrar "
                    "något, och anteckna hur felet visar sig."_s,
                    u"Mät sedan strömlöst: är säkringen hel, och finns det en kortslutning mellan matning och "
                    "jord? Först därefter kopplar du på spänning, helst från ett labbaggregat med strömgräns, och "
                    "följer matningen in i kretsen. Ändra en sak i taget. Mät aldrig i delar som är anslutna "
                    "till elnätet om du saknar kunskap och utrustning för det."_s,
                },
        },
        {
            .title = u"Kortslutning och jordfel"_s,
            .category = u"Felsökning"_s,
            .image = u"assets/dummies/06_kortslutning_jord.png"_s,
            .summary = u"Så letar du felvägar utan att skapa nya fel."_s,
            .keywords = {u"kortslutning"_s, u"jordfel"_s, u"kontinuitet"_s, u"spår"_s},
            .paragraphs =
                {
                    u"Att multimetern piper mot jord betyder inte automatiskt kortslutning. Många punkter ska vara "
                    "jordade, spolar och lindningar har låg resistans, och en kondensator piper en kort stund "
                    "medan den laddas. Läs av det verkliga värdet i ohm på ett strömlöst kort och jämför med "
                    "schemat eller ett helt kort."_s,
                    u"Ett avbränt spår eller en trasig säkring är en följd av för hög ström. Hitta orsaken innan "
                    "du lagar, till exempel genom att koppla bort en del av kretsen i taget och mäta igen. Byt "
                    "aldrig en säkring mot en större eller mot en tråd."_s,
                },
        },
        {
            .title = u"Mäta med multimetern"_s,
            .category = u"Mätning"_s,
            .image = u"assets/dummies/07_multimeter.png"_s,
            .summary = u"Rätt mätläge, rätt inkoppling och vanliga misstag."_s,
            .keywords = {u"multimeter"_s, u"volt"_s, u"ampere"_s, u"resistans"_s, u"kontinuitet"_s},
            .paragraphs =
                {
                    u"Spänning mäts parallellt, med en mätspets på var sida om det du undersöker. Ström mäts i "
                    "serie: bryt upp kretsen medan den är strömlös och låt strömmen gå genom instrumentet. "
                    "Resistans och kontinuitet mäts alltid utan spänning och med urladdade kondensatorer."_s,
                    u"Kontrollera uttagen varje gång du byter mellan ström och spänning. Svart sladd sitter i COM "
                    "och röd i V/Ω, utom vid strömmätning. Sitter den röda kvar i A-uttaget när du mäter spänning "
                    "blir instrumentet en kortslutning, så flytta tillbaka den direkt efteråt."_s,
                },
        },
        {
            .title = u"Transistorer: NPN, PNP och grundtest"_s,
            .category = u"Grunder"_s,
            .visual = Article::Visual::Transistor,
            .summary = u"Vad NPN och PNP betyder, benens funktion och ett enkelt första test med multimeter."_s,
            .keywords = {u"transistor"_s, u"bjt"_s, u"npn"_s, u"pnp"_s, u"bas"_s, u"kollektor"_s, u"emitter"_s,
                u"diodtest"_s},
            .paragraphs =
                {
                    u"En bipolär transistor (BJT) har tre ben: bas, kollektor och emitter. En liten ström genom "
                    "basen styr en större ström mellan kollektor och emitter."_s,
                    u"En NPN-transistor leder när basen ligger ungefär 0,6 till 0,7 V över emittern. En "
                    "PNP-transistor leder när basen dras lika mycket under emittern. Basströmmen måste begränsas, "
                    "oftast med ett motstånd."_s,
                    u"NPN används ofta som brytare på den låga sidan, mellan lasten och jord. PNP sitter ofta på "
                    "den höga sidan, mellan plus och lasten."_s,
                    u"I schemat sitter pilen på emittern. Den pekar ut från basen på en NPN och in mot basen på en "
                    "PNP."_s,
                    u"Ett första test gör du strömlöst i multimeterns diodläge. Med röd spets på basen ska en NPN "
                    "visa ungefär 0,5 till 0,8 V mot både kollektor och emitter, och avbrott åt andra hållet. För "
                    "PNP byter spetsarna plats. Nära 0 V tyder på kortslutning. Testet är bara en första "
                    "kontroll: kringliggande komponenter påverkar det, och en transistor kan klara det men ändå "
                    "fela under last."_s,
                    u"Benens ordning varierar, även mellan transistorer i samma kapsling. Slå alltid upp den i "
                    "databladet för just din typ."_s,
                    u"I lagret hör NPN, PNP, N-kanal och P-kanal hemma i fältet för typ/variant, inte i fältet för "
                    "värde."_s,
                },
        },
        {
            .title = u"Polaritet och riktning"_s,
            .category = u"Grunder"_s,
            .image = u"assets/dummies/08_polaritet.png"_s,
            .summary = u"Vilka komponenter som får vändas och vilka som inte får det."_s,
            .keywords = {u"polaritet"_s, u"diod"_s, u"led"_s, u"katod"_s, u"anod"_s, u"pin 1"_s},
            .paragraphs =
                {
                    u"Elektrolytkondensatorer, dioder och lysdioder har en bestämd riktning. Motstånd och vanliga "
                    "keramiska kondensatorer har det normalt inte. Fotografera hur den gamla komponenten sitter "
                    "innan du löder loss den, för märkningen på kortet kan vara otydlig."_s,
                    u"Ringen på en diod visar katoden. På en ny lysdiod är det långa benet normalt anoden, och den "
                    "platta kanten visar katoden. På en integrerad krets visar en prick eller ett urtag var pin "
                    "1 är: håll urtaget uppåt, så sitter pin 1 överst till vänster och benen räknas moturs, sett "
                    "ovanifrån."_s,
                },
        },
        {
            .title = u"Felaktiga komponenter"_s,
            .category = u"Felaktiga komponenter"_s,
            .image = u"assets/dummies/09_felaktiga_komponenter.png"_s,
            .summary = u"Visuella tecken på svullna, läckande, brända eller spruckna komponenter."_s,
            .keywords = {u"svullen kondensator"_s, u"läckande"_s, u"bränt motstånd"_s, u"trasig komponent"_s,
                u"felbild"_s},
            .paragraphs =
                {
                    u"En elektrolytkondensator med buktande topp eller utskjuten botten är förbrukad. Se efter om "
                    "den sitter nära något hett, och kontrollera de andra i samma del av kretsen. De kan vara "
                    "dåliga utan att det syns."_s,
                    u"En läckande elektrolyt lämnar en brun skorpa eller en fuktig fläck som fräter på kopparn. Ta "
                    "bort den, tvätta kortet med isopropanol och mät att spåren under den är hela innan du "
                    "sätter dit en ny."_s,
                    u"Ett bränt motstånd är mörkt eller sprucket, och färgringarna går inte att lita på. Ta värdet "
                    "ur schemat. Motståndet är ofta ett offer, så leta efter en kortsluten halvledare eller "
                    "kondensator efter det."_s,
                    u"En transistor, diod eller krets med en spricka, en krater eller ett brännmärke ska bytas. "
                    "Kontrollera först matningen, lasten och det som driver den, annars kan den nya gå sönder "
                    "direkt."_s,
                },
        },
        {
            .title = u"Kretskortsskador och lödfel"_s,
            .category = u"Felaktiga komponenter"_s,
            .image = u"assets/dummies/10_kretskortsskador.png"_s,
            .summary = u"Avbrända spår, lyfta pads, kallödningar, tennbryggor och korrosion."_s,
            .keywords = {u"kallödning"_s, u"lyft pad"_s, u"avbränt spår"_s, u"tennbrygga"_s, u"korrosion"_s,
                u"lödning"_s},
            .paragraphs =
                {
                    u"En kallödning är grynig, väter dåligt eller har en ringformad spricka runt benet. Den ger "
                    "ofta fel som kommer och går. Löd om den med flussmedel och värm både ben och lödyta. "
                    "Blyfritt tenn är matt även när lödningen är bra."_s,
                    u"En lyft pad har släppt från kortet, oftast av för mycket värme eller kraft. Ett avbränt spår "
                    "har burit för hög ström. Skrapa bort förkolnat material, som kan leda ström, och brygga "
                    "till nästa hela punkt med en tråd som tål samma ström som spåret."_s,
                    u"Korrosion efter fukt eller läckande batterier kan krypa in under lacken och syns som mörka "
                    "eller gröna fläckar. Rengör, mät spåren från ände till ände och lacka om. Efter egna "
                    "lödningar letar du med lupp efter tennbryggor mellan benen och tar bort dem med lödfläta."_s,
                    u"Fråga dig alltid varför skadan uppstod. Finns överströmmen, värmen, fukten eller den "
                    "mekaniska belastningen kvar kommer felet tillbaka."_s,
                },
        },
        {
            .title = u"Testa reläer, knappar, potentiometrar och brytare"_s,
            .category = u"Mätning"_s,
            .visual = Article::Visual::Switching,
            .summary =
                u"Praktiska kontinuitets- och resistansmätningar, hur du hittar rätt ben och vanliga fallgropar i krets."_s,
            .keywords = {u"relä"_s, u"rele"_s, u"knapp"_s, u"tryckknapp"_s, u"brytare"_s, u"switch"_s,
                u"potentiometer"_s, u"kontinuitet"_s, u"resistans"_s, u"no"_s, u"nc"_s, u"spole"_s},
            .paragraphs =
                {
                    u"Alla mätningar här görs strömlöst, med urladdade kondensatorer. Håll först ihop "
                    "mätspetsarna, så ser du hur mycket sladdarna själva visar."_s,
                    u"På ett relä hittar du spolen som de två ben som har från några tiotal till några tusen ohm "
                    "mellan sig. I vila ska COM ha kontakt med NC (normalt sluten) men inte med NO (normalt "
                    "öppen). Avbrott i spolen betyder att reläet är trasigt."_s,
                    u"Mät en tryckknapp eller brytare både i vila och påverkad. Sluten ska den visa nära noll ohm "
                    "och öppen ett avbrott. Små knappar med fyra ben har dem hopkopplade två och två, och "
                    "flerpoliga brytare har flera kontaktgrupper som du provar var för sig."_s,
                    u"Mellan en potentiometers ytterben ligger hela resistansen, hur du än vrider. Mellan "
                    "mittbenet och ett ytterben ska värdet ändras jämnt över hela vägen. Hopp och avbrott tyder "
                    "på smuts eller slitage."_s,
                    u"På kortet kan andra vägar ligga parallellt och få en öppen kontakt att se sluten ut, eller "
                    "en resistans att se för låg ut. Lyft ett ben eller dra ur kontaktdonet om resultatet är "
                    "oklart."_s,
                    u"Dokumentera utgångsläget innan du löder loss något: fotografera hur komponenten sitter, märk "
                    "ledningarna och anteckna lägen och uppmätta värden."_s,
                },
        },
    };
    // The list is built at the first call and lives until the program's static objects are
    // destroyed, so the reference and pointers to its articles can be kept until then. The
    // language makes that construction happen once even when several threads call at the same
    // time, and later calls return the same object. Nothing changes the list afterwards, so
    // reading it needs no lock. A caller that wants a filtered or sorted list works on a copy: a
    // QList copy shares its data until it is changed and then gets its own, which leaves this one
    // intact.
    return articles;
}

} // namespace dizur
