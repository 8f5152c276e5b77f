#include "results/ReportTexts.h"

#include "platform/Cp1250.h"

namespace {

using T = TReportText;

// Markup escapes stand as the page writes them: "/$S/w/$-/" is ω, "//" a slash.
constexpr auto Table = MakeTextTable<TReportText>({
    {T::Title, {"ROZWIĄZYWANIE OBWODÓW ELEKTRYCZNYCH", "SOLVING ELECTRIC CIRCUITS"}},
    {T::Continued, {"%1 (cd.)", "%1 (cont.)"}},

    {T::CurrentFlow, {"ROZPŁYW PRĄDÓW", "CURRENT FLOW"}},
    {T::Currents, {"PRĄDY", "CURRENTS"}},
    {T::Voltages, {"NAPIĘCIA", "VOLTAGES"}},
    {T::BranchVoltages, {"NAPIĘCIA Z·I", "VOLTAGES Z·I"}},
    {T::Impedances, {"IMPEDANCJE", "IMPEDANCES"}},
    {T::Parameters, {"PARAMETRY", "PARAMETERS"}},
    // The one reference direction of a branch, stated alike on every page that shows its I
    // and U. "ł" is the byte 0xB3, which the symbol face draws as "≥".
    {T::ReferenceNote,
     {"I i U gałęzi w kierunku jej strzałki na schemacie (Re I /$S/ł/$-/ 0); U = Z·I.",
      "I and U of a branch along its arrow on the diagram (Re I /$S/ł/$-/ 0); U = Z·I."}},
    // In DC a capacitor's branch has no Z: its U is the voltage across the capacitors.
    {T::ReferenceNoteDc,
     {"I i U gałęzi w kierunku jej strzałki na schemacie (Re I /$S/ł/$-/ 0); U = R·I + U/#D/C/#-/.",
      "I and U of a branch along its arrow on the diagram (Re I /$S/ł/$-/ 0); U = R·I + "
      "U/#D/C/#-/."}},
    {T::DcRule,
     {"DC: kondensator – przerwa, cewka – zwarcie", "DC: capacitor – open, inductor – short"}},
    {T::DcImaginaryPartsDropped,
     {"DC: pominięto części urojone wartości %1 (użyto części rzeczywistych).",
      "DC: the imaginary parts of the values of %1 were dropped (their real parts were used)."}},
    {T::SourceVoltageNote,
     {"U/#D/J/#-/: napięcie na źródle prądowym J, + przy grocie jego strzałki (jak SEM).",
      "U/#D/J/#-/: voltage across current source J, + at its arrow's head (as an EMF)."}},

    {T::BranchCharacter, {"Gałąź ma charakter %1", "The branch is %1"}},
    {T::Inductive, {"indukcyjny", "inductive"}},
    {T::Resistive, {"rezystancyjny", "resistive"}},
    {T::Capacitive, {"pojemnościowy", "capacitive"}},
    {T::VoltageResonance, {"Występuje rezonans napięć (X=0)", "Series resonance occurs (X=0)"}},
    {T::NoImpedance, {"Gałąź bez impedancji", "The branch has no impedance"}},

    {T::EquationsHeading, {"RÓWNANIA OCZKOWE", "LOOP EQUATIONS"}},
    {T::MethodAc,
     {"Metoda prądów oczkowych, wartości skuteczne zespolone, pulsacja /$S/w/$-/ = %1/$-/ rad//s.",
      "Loop-current method, complex RMS values, angular frequency /$S/w/$-/ = %1/$-/ rad//s."}},
    {T::MethodDc, {"Metoda prądów oczkowych, prąd stały.", "Loop-current method, direct current."}},
    {T::LoopDirectionNote,
     {"Kierunek oczka: wzdłuż jego pierwszej gałęzi; napięcie źródła prądowego U/#D/J/#-/ liczone "
      "jak SEM o jego zwrocie (+ przy grocie strzałki).",
      "Loop direction: along its first branch; a current source's voltage U/#D/J/#-/ is taken as "
      "an EMF in the source's direction (+ at the arrow's head)."}},
    {T::EquationsTitle,
     {"Równania (prądy oczkowe, potem napięcia źródeł prądowych):",
      "Equations (loop currents first, then the voltages of the current sources):"}},
    {T::EquationsTitleDc,
     {"Równania (prądy oczkowe, potem napięcia źródeł prądowych i kondensatorów):",
      "Equations (loop currents first, then the voltages of the current sources and the "
      "capacitors):"}},
    {T::CapacitorUnknownNote,
     {"Kondensator w DC to przerwa: prąd jego gałęzi wynosi 0, a jego napięcie U/#D/C/#-/ to "
      "spadek w kierunku gałęzi.",
      "In DC a capacitor is an open branch: its branch carries no current, and its voltage "
      "U/#D/C/#-/ is the drop along the branch."}},
    {T::EquationOfLoop, {"oczko %1", "loop %1"}},
    {T::MatrixTitle,
     {"Macierz układu A i prawa strona b (A·x = b, kolumny jak niewiadome x):",
      "System matrix A and right-hand side b (A·x = b, columns in the order of the unknowns x):"}},
    {T::MatrixLeftOut,
     {"Macierz układu (%1) nie mieści się na stronie: jej niezerowe wyrazy podają równania.",
      "The system matrix (%1) does not fit on a page: the equations give its non-zero entries."}},
    {T::SolutionTitle, {"Rozwiązanie x:", "Solution x:"}},

    {T::BalanceHeading, {"BILANS MOCY", "POWER BALANCE"}},
    {T::BalanceSourceNoteDc,
     {"Źródła: U i I w kierunku strzałki źródła, U od jej końca do grotu (U/#D/J/#-/: + przy "
      "grocie); P = U·I: moc oddana (P < 0: źródło pobiera moc).",
      "Sources: U and I along the source's arrow, U rising from its tail to its head (U/#D/J/#-/: "
      "+ at the head); P = U·I: power delivered (P < 0: the source absorbs power)."}},
    {T::BalanceSourceNoteAc,
     {"Źródła: U i I w kierunku strzałki źródła, U od jej końca do grotu (U/#D/J/#-/: + przy "
      "grocie); S = U·I* = P + jQ: moc oddana.",
      "Sources: U and I along the source's arrow, U rising from its tail to its head (U/#D/J/#-/: "
      "+ at the head); S = U·I* = P + jQ: power delivered."}},
    {T::BalancePassiveNoteDc,
     {"Elementy bierne: U to spadek napięcia w kierunku strzałki gałęzi na schemacie (Re I "
      "/$S/ł/$-/ "
      "0), I to prąd gałęzi w tym kierunku; P = U·I: moc pobrana.",
      "Passive elements: U is the voltage drop along the branch's arrow on the diagram (Re I "
      "/$S/ł/$-/ 0), I the branch current that way; P = U·I: power absorbed."}},
    {T::BalancePassiveNoteAc,
     {"Elementy bierne: U to spadek napięcia w kierunku strzałki gałęzi na schemacie (Re I "
      "/$S/ł/$-/ "
      "0), I to prąd gałęzi w tym kierunku; S = U·I* = P + jQ: moc pobrana.",
      "Passive elements: U is the voltage drop along the branch's arrow on the diagram (Re I "
      "/$S/ł/$-/ 0), I the branch current that way; S = U·I* = P + jQ: power absorbed."}},
    {T::ComplexRms, {"Wartości skuteczne zespolone.", "Complex RMS values."}},
    {T::BranchColumn, {"Gałąź", "Branch"}},
    {T::BalanceSources, {"Źródła", "Sources"}},
    {T::BalancePassive, {"Elementy bierne", "Passive elements"}},
    {T::DeliveredPower, {"Moc oddana przez źródła:", "Power delivered by the sources:"}},
    {T::ReceivedPowerAc,
     {"Moc pobrana przez elementy R, L, C:", "Power absorbed by the R, L, C elements:"}},
    {T::ReceivedPowerDc, {"Moc pobrana przez rezystory:", "Power absorbed by the resistors:"}},
    {T::ImbalanceDc,
     {"Niezbilansowanie |P/#D/odd/#-/ - P/#D/pob/#-/| // /$S/S/$-/|P|:",
      "Imbalance |P/#D/del/#-/ - P/#D/abs/#-/| // /$S/S/$-/|P|:"}},
    {T::ImbalanceAc,
     {"Niezbilansowanie |S/#D/odd/#-/ - S/#D/pob/#-/| // /$S/S/$-/|S|:",
      "Imbalance |S/#D/del/#-/ - S/#D/abs/#-/| // /$S/S/$-/|S|:"}},

    {T::PhasorHeading, {"WYKRES WSKAZOWY", "PHASOR DIAGRAM"}},
    {T::CurrentScale, {"Skala prądów: 10 mm = %1 A", "Current scale: 10 mm = %1 A"}},
    {T::VoltageScale, {"Skala napięć: 10 mm = %1 V", "Voltage scale: 10 mm = %1 V"}},
    {T::PhasorNote,
     {"Prądy gałęzi I i napięcia U na ich elementach biernych, wartości skuteczne zespolone;",
      "Branch currents I and voltages U across their passive elements, complex RMS values;"}},
    {T::PhasorAnglesNote,
     {"kąty od osi liczb rzeczywistych (+1), równe kątom /$S/y/$-/ na stronach przebiegów.",
      "angles measured from the real axis (+1), equal to the angles /$S/y/$-/ of the waveform "
      "pages."}},

    {T::SweepHeading, {"CHARAKTERYSTYKI CZĘSTOTLIWOŚCIOWE", "FREQUENCY RESPONSES"}},
    {T::SweepRange,
     {"/$S/w/$-/ = %1 … %2 rad//s, %3 punktów", "/$S/w/$-/ = %1 … %2 rad//s, %3 points"}},
    {T::ResonancesHeading, {"REZONANSE", "RESONANCES"}},
    {T::NoResonance,
     {"W tym zakresie pulsacji nie znaleziono rezonansu.",
      "No resonance found in this range of angular frequency."}},
    {T::MoreResonances,
     {"… i dalsze: %1 (pełna lista: ampernik-cli sweep)",
      "… and %1 more (full list: ampernik-cli sweep)"}},
    {T::ResonanceLine,
     {"gałąź %1:  /$S/w/$-/ = %2 rad//s,  f = %3 Hz,  %4",
      "branch %1:  /$S/w/$-/ = %2 rad//s,  f = %3 Hz,  %4"}},
    {T::SeriesResonance, {"X = 0 (rezonans napięć)", "X = 0 (series resonance)"}},
    {T::InputResonance,
     {"X/#D/we/#-/ = 0 dla %1 (rezonans wejściowy)", "X/#D/in/#-/ = 0 at %1 (input resonance)"}},
    {T::CurrentMaximum, {"maksimum |I|", "maximum |I|"}},
});
static_assert(Table.Complete());

}  // namespace

// Table has internal linkage, so this specialisation is the way code outside this file reaches the
// entries. It stands outside the unnamed namespace because it must match the declaration in the
// header.
template <>
std::span<const TTextEntry<TReportText>> TextEntries<TReportText>() {
    // Table lives at namespace scope for the whole run, so its entries outlast the callers that
    // read them.
    return Table.Entries();
}

// The conversion is lossy: a character without a Windows-1250 code does not survive it. Greek
// letters have none, which is why the table spells ω and Σ as markup. Keep new entries to
// characters of that code page, or use markup for the rest.
std::string PageText(TReportText id) {
    return Utf8ToCp1250Lossy(Table(id));
}

// The pattern is converted first and filled afterwards. The arguments are Windows-1250 already, so
// converting the filled text would read their bytes as UTF-8 and spoil Polish letters in them. In
// English, EquationOfLoop with the argument "3" gives "loop 3".
std::string PageText(TReportText id, std::initializer_list<std::string_view> args) {
    return FillText(PageText(id), args);
}
