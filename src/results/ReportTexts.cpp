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
    {T::Impedances, {"IMPEDANCJE", "IMPEDANCES"}},
    {T::Parameters, {"PARAMETRY", "PARAMETERS"}},
    {T::ReferenceNote,
     {"I i U gałęzi w kierunku jej strzałki na schemacie; U = Z·I.",
      "I and U of a branch are taken along its arrow on the diagram; U = Z·I."}},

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
     {"Kierunek oczka: wzdłuż jego pierwszej gałęzi; napięcie źródła prądowego liczone jak SEM o "
      "jego zwrocie.",
      "Loop direction: along its first branch; a current source's voltage is taken as an EMF in "
      "the source's direction."}},
    {T::EquationsTitle,
     {"Równania (prądy oczkowe, potem napięcia źródeł prądowych):",
      "Equations (loop currents first, then the voltages of the current sources):"}},
    {T::EquationOfLoop, {"oczko %1", "loop %1"}},
    {T::MatrixTitle,
     {"Macierz układu A i prawa strona b (A·x = b, kolumny jak niewiadome x):",
      "System matrix A and right-hand side b (A·x = b, columns in the order of the unknowns x):"}},
    {T::SolutionTitle, {"Rozwiązanie x:", "Solution x:"}},

    {T::BalanceHeading, {"BILANS MOCY", "POWER BALANCE"}},
    {T::BalanceVoltageNote,
     {"U: spadek napięcia na elemencie w kierunku gałęzi (od jej pierwszego do ostatniego "
      "punktu); I: prąd gałęzi w tym kierunku.",
      "U: voltage drop across the element along the branch (first point to last); I: branch "
      "current that way."}},
    {T::BalancePowerNote,
     {"S = U·I* = P + jQ: moc pobierana przez element; źródło, które oddaje moc, ma P < 0.",
      "S = U·I* = P + jQ: power absorbed by the element; a source that delivers power has P < 0."}},
    {T::ComplexRms, {"Wartości skuteczne zespolone.", "Complex RMS values."}},
    {T::BranchColumn, {"Gałąź", "Branch"}},
    {T::DeliveredPower, {"Moc oddana przez źródła:", "Power delivered by the sources:"}},
    {T::ReceivedPowerAc,
     {"Moc pobrana przez elementy R, L, C:", "Power absorbed by the R, L, C elements:"}},
    {T::ReceivedPowerDc, {"Moc pobrana przez rezystory:", "Power absorbed by the resistors:"}},
    {T::Imbalance,
     {"Niezbilansowanie |/$S/S/$-/S| // /$S/S/$-/|S|:", "Imbalance |/$S/S/$-/S| // /$S/S/$-/|S|:"}},

    {T::PhasorHeading, {"WYKRES WSKAZOWY", "PHASOR DIAGRAM"}},
    {T::CurrentScale, {"Skala prądów: 10 mm = %1 A", "Current scale: 10 mm = %1 A"}},
    {T::VoltageScale, {"Skala napięć: 10 mm = %1 V", "Voltage scale: 10 mm = %1 V"}},
    {T::PhasorNote,
     {"Prądy gałęzi I i napięcia U na ich elementach biernych (jak na stronach przebiegów), w "
      "kierunku gałęzi;",
      "Branch currents I and voltages U across their passive elements (as on the waveform pages), "
      "along the branch;"}},
    {T::PhasorAnglesNote,
     {"wartości skuteczne zespolone, kąty od osi liczb rzeczywistych (+1).",
      "complex RMS values, angles measured from the real axis (+1)."}},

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

template <>
std::span<const TTextEntry<TReportText>> TextEntries<TReportText>() {
    return Table.Entries();
}

std::string PageText(TReportText id) {
    return Utf8ToCp1250Lossy(Table(id));
}

std::string PageText(TReportText id, std::initializer_list<std::string_view> args) {
    return FillText(PageText(id), args);
}
