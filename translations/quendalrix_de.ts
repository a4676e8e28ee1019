<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>DesignPlotWindow</name>
    <message>
        <source>Smallest User</source>
        <translation>Kleinster Nutzer</translation>
    </message>
    <message>
        <source>Largest User</source>
        <translation>Größter Nutzer</translation>
    </message>
    <message>
        <source>Inside the design&apos;s box (all its limits): </source>
        <translation>Innerhalb des Entwurfsbereichs (alle seine Grenzen): </translation>
    </message>
</context>
<context>
    <name>FromWindowTexts</name>
    <message>
        <source>Dimension</source>
        <translation>Maß</translation>
    </message>
    <message>
        <source>The dimension whose measurements are shown</source>
        <translation>Das Körpermaß, dessen Werte gezeigt werden</translation>
    </message>
    <message>
        <source>User Group</source>
        <translation>Nutzergruppe</translation>
    </message>
    <message>
        <source>The Largest User&apos;s group; click or press Space to change it</source>
        <translation>Die Gruppe des größten Nutzers; zum Ändern klicken oder die Leertaste drücken</translation>
    </message>
    <message>
        <source>Smallest User</source>
        <translation>Kleinster Nutzer</translation>
    </message>
    <message>
        <source>Largest User</source>
        <translation>Größter Nutzer</translation>
    </message>
    <message>
        <source>%1 percentile</source>
        <translation>Perzentil: %1</translation>
    </message>
    <message>
        <source>The percentile of the %1</source>
        <translation>Das Perzentil für: %1</translation>
    </message>
    <message>
        <source>%1 measurement</source>
        <translation>Messwert: %1</translation>
    </message>
    <message>
        <source>The %1&apos;s measurement at that percentile, before adjustments</source>
        <translation>Der Messwert bei diesem Perzentil vor den Zuschlägen (%1)</translation>
    </message>
    <message>
        <source>%1 total</source>
        <translation>Summe: %1</translation>
    </message>
    <message>
        <source>The %1&apos;s measurement with every adjustment and the optional item</source>
        <translation>Der Messwert mit allen Zuschlägen und dem zusätzlichen Gegenstand (%1)</translation>
    </message>
    <message>
        <source>Optional item for the %1</source>
        <translation>Zusätzlicher Gegenstand: %1</translation>
    </message>
    <message>
        <source>Type a measurement to add to the %1&apos;s total</source>
        <translation>Einen Wert eingeben, der zur Summe addiert wird (%1)</translation>
    </message>
    <message>
        <source>Adjustment %1</source>
        <translation>Zuschlag %1</translation>
    </message>
    <message>
        <source>%1 for the %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>What %1 adds to the %2&apos;s measurement</source>
        <translation>Was %1 zum Messwert addiert (%2)</translation>
    </message>
    <message>
        <source>The name of an adjustment row</source>
        <translation>Der Name einer Zuschlagszeile</translation>
    </message>
    <message>
        <source>Optional item</source>
        <translation>Zusätzlicher Gegenstand</translation>
    </message>
    <message>
        <source>Type the name of an item to add to both totals</source>
        <translation>Den Namen eines Gegenstands eingeben, der zu beiden Summen addiert wird</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Hinweise</translation>
    </message>
    <message>
        <source>How the dimension is measured, and notes on its figures</source>
        <translation>Wie das Maß gemessen wird, und Hinweise zu seinen Werten</translation>
    </message>
    <message>
        <source>Units</source>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Switches between metric and imperial units</source>
        <translation>Wechselt zwischen metrischen und angloamerikanischen Einheiten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Opens the settings: groups, percentiles and adjustments</source>
        <translation>Öffnet die Einstellungen: Gruppen, Perzentile und Zuschläge</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Opens the help page of this window</source>
        <translation>Öffnet die Hilfeseite dieses Fensters</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Adds these figures to the export file</source>
        <translation>Fügt diese Werte der Exportdatei hinzu</translation>
    </message>
    <message>
        <source>Hide or close</source>
        <translation>Ausblenden oder schließen</translation>
    </message>
    <message>
        <source>Closes this window</source>
        <translation>Schließt dieses Fenster</translation>
    </message>
    <message>
        <source>Design percentiles</source>
        <translation>Entwurfsperzentile</translation>
    </message>
    <message>
        <source>Opens the Design percentiles window with this dimension</source>
        <translation>Öffnet das Fenster Entwurfsperzentile mit diesem Maß</translation>
    </message>
    <message>
        <source>Measurements TO percentiles</source>
        <translation>Messwerte ZU Perzentilen</translation>
    </message>
    <message>
        <source>Opens the window that turns a measurement into a percentile</source>
        <translation>Öffnet das Fenster, das einen Messwert in ein Perzentil umrechnet</translation>
    </message>
    <message>
        <source>Connected dimension</source>
        <translation>Verbundenes Maß</translation>
    </message>
    <message>
        <source>Choose a second dimension, on a picture or with Dimensions, Find (Ctrl+F), to see it among people of this size</source>
        <translation>Ein zweites Maß wählen, auf einem Bild oder mit Maße, Suchen (Strg+F), um es bei Menschen dieser Größe zu sehen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Choose a file</source>
        <translation>Eine Datei wählen</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::AboutDialog</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::ClipboardExport</name>
    <message>
        <source>Clipboard functions</source>
        <translation>Zwischenablage</translation>
    </message>
    <message>
        <source>The Clipboard is a memory facility.  Data and drawings that you export to the clipboard can be Pasted into any Windows application.</source>
        <translation>Die Zwischenablage ist ein Speicher. Daten und Zeichnungen, die Sie in die Zwischenablage exportieren, können in jedes Programm eingefügt werden.</translation>
    </message>
    <message>
        <source>IMPORTANT
To paste pictures you must select the Edit, Paste SPECIAL menu option in your target application.  Then choose Bitmap or Picture for the graphic format you prefer.  (Picture is a windows metafile format which is more scalable and takes less memory than a bitmap). </source>
        <translation>WICHTIG
Um Bilder einzufügen, wählen Sie im Zielprogramm Bearbeiten, Inhalte EINFÜGEN. Wählen Sie dann Bitmap oder Bild als gewünschtes Grafikformat. (Bild ist ein Metadateiformat, das sich besser skalieren lässt und weniger Speicher braucht als eine Bitmap). </translation>
    </message>
    <message>
        <source>Normally, only one item at a time is held on the clipboard, and any existing content is replaced by each new item.  But in Settings, you can choose to Append text items.  Then you accumulate many data outputs that you can Paste all at once (though only ONE Picture is held at a time).</source>
        <translation>Normalerweise hält die Zwischenablage nur einen Eintrag, und jeder neue ersetzt den alten. In den Einstellungen können Sie aber wählen, Texteinträge anzuhängen. Dann sammeln Sie viele Ausgaben, die Sie auf einmal einfügen können (es wird aber immer nur EIN Bild gehalten).</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>The illustration has been copied.
 Note that the Clipboard only holds one picture at a time.</source>
        <translation>Die Abbildung wurde kopiert.
 Die Zwischenablage hält immer nur ein Bild.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>You can copy a part of the illustration, by dragging a rectangle with the mouse, before using the Edit, Copy menu.</source>
        <translation>Sie können einen Teil der Abbildung kopieren, indem Sie vor Bearbeiten, Kopieren mit der Maus ein Rechteck aufziehen.</translation>
    </message>
    <message>
        <source>The Illustrations are exported with only the Red triangles.</source>
        <translation>Die Abbildungen werden nur mit den roten Dreiecken exportiert.</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::ClothingPage</name>
    <message>
        <source>add up to 400 mm / 15.7 in for the thickness of a hat or helmet above the ears</source>
        <translation>bis zu 400 mm / 15.7 in für die Dicke eines Huts oder Helms über den Ohren addieren</translation>
    </message>
    <message>
        <source>add up to 150 mm / 5.9 in for heel / sole thickness</source>
        <translation>bis zu 150 mm / 5.9 in für Absatz- / Sohlendicke addieren</translation>
    </message>
    <message>
        <source>enter the thickness of the material, up to 9mm / 0.4 in</source>
        <translation>die Dicke des Materials eingeben, bis zu 9mm / 0.4 in</translation>
    </message>
    <message>
        <source>enter the thickness of the material, up to 120 mm / 4.7 in</source>
        <translation>die Dicke des Materials eingeben, bis zu 120 mm / 4.7 in</translation>
    </message>
    <message>
        <source>enter the thickness of the material, up to 20 mm / 0.8 in</source>
        <translation>die Dicke des Materials eingeben, bis zu 20 mm / 0.8 in</translation>
    </message>
    <message>
        <source>Smallest User</source>
        <translation>Kleinster Nutzer</translation>
    </message>
    <message>
        <source>Largest User</source>
        <translation>Größter Nutzer</translation>
    </message>
    <message>
        <source>sits Upright</source>
        <translation>sitzt aufrecht</translation>
    </message>
    <message>
        <source>sits Slumped</source>
        <translation>sitzt zusammengesunken</translation>
    </message>
    <message>
        <source>Slump from upright (%1):</source>
        <translation>Absinken gegenüber aufrecht (%1):</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::ConnectedDimensionWindow</name>
    <message>
        <source>Connected dimension:</source>
        <translation>Verbundenes Maß:</translation>
    </message>
    <message>
        <source>Connected dimension</source>
        <translation>Verbundenes Maß</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Export &amp;&amp; Close</source>
        <translation>&amp;Exportieren &amp;&amp; schließen</translation>
    </message>
    <message>
        <source>&amp;Units</source>
        <translation>&amp;Einheiten</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>Ein&amp;stellungen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>This facility finds sizes of a dimension among people who are a certain percentile in another dimension.</source>
        <translation>Diese Funktion ermittelt die Werte eines Maßes bei Menschen, die in einem anderen Maß ein bestimmtes Perzentil haben.</translation>
    </message>
    <message>
        <source>People who are the</source>
        <translation>Menschen, die das</translation>
    </message>
    <message>
        <source>%ile in</source>
        <translation>Perzentil haben in</translation>
    </message>
    <message>
        <source>have a range of</source>
        <translation>haben einen Bereich von</translation>
    </message>
    <message>
        <source>User Group:</source>
        <translation>Nutzergruppe:</translation>
    </message>
    <message>
        <source>Smallest User</source>
        <translation>Kleinster Nutzer</translation>
    </message>
    <message>
        <source>Largest User</source>
        <translation>Größter Nutzer</translation>
    </message>
    <message>
        <source>Smallest %ile / Largest %ile</source>
        <translation>Kleinstes Perzentil / Größtes Perzentil</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Messwert</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>n/a</source>
        <translation>k. A.</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::CorrelationTableDialog</name>
    <message>
        <source>Correlation Table</source>
        <translation>Korrelationstabelle</translation>
    </message>
    <message>
        <source>&amp;Correlation table for %1:</source>
        <translation>&amp;Korrelationstabelle für %1:</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::DesignParametersDialog</name>
    <message>
        <source>Advanced Monte-Carlo Modelling parameters</source>
        <translation>Erweiterte Parameter der Monte-Carlo-Modellierung</translation>
    </message>
    <message>
        <source>Exact (computed at once)</source>
        <translation>Exakt (sofort berechnet)</translation>
    </message>
    <message>
        <source>Monte Carlo (sampled)</source>
        <translation>Monte Carlo (Stichproben)</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Verfahren</translation>
    </message>
    <message>
        <source>Data points per sample</source>
        <translation>Datenpunkte je Stichprobe</translation>
    </message>
    <message>
        <source>No. of samples</source>
        <translation>Anzahl der Stichproben</translation>
    </message>
    <message>
        <source>Consistency</source>
        <translation>Konsistenz</translation>
    </message>
    <message>
        <source>Sample size factor</source>
        <translation>Stichprobengrößenfaktor</translation>
    </message>
    <message>
        <source>Minimum 2.</source>
        <translation>Mindestens 2.</translation>
    </message>
    <message>
        <source>Sample range</source>
        <translation>Stichprobenbereich</translation>
    </message>
    <message>
        <source>Min 5, max 10.</source>
        <translation>Min. 5, max. 10.</translation>
    </message>
    <message>
        <source>Most samples</source>
        <translation>Höchstzahl der Stichproben</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Reset to defaults</source>
        <translation>Auf Standard&amp;werte zurücksetzen</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::DesignPercentilesWindow</name>
    <message>
        <source>Design Percentiles</source>
        <translation>Entwurfsperzentile</translation>
    </message>
    <message>
        <source>This facility calculates the People Percentiles of a design, from the Dimension Percentiles of its key dimensions.</source>
        <translation>Diese Funktion berechnet die Personenperzentile eines Entwurfs aus den Maßperzentilen seiner Schlüsselmaße.</translation>
    </message>
    <message>
        <source>A design that fits a percentile in each of several dimensions fits fewer people than that percentile.  SEE HELP FOR AN EXPLANATION &gt;&gt;
What to do: </source>
        <translation>Ein Entwurf, der in jedem von mehreren Maßen einem Perzentil passt, passt weniger Menschen als diesem Perzentil.  ERKLÄRUNG SIEHE HILFE &gt;&gt;
Vorgehen: </translation>
    </message>
    <message>
        <source>Set Largest or Smallest User, then select up to 5 key dimensions which will matter for fit among users of that size extreme, and give each its Dimension Percentile.  Then repeat for the other User if required.</source>
        <translation>Größten oder kleinsten Nutzer festlegen, dann bis zu 5 Schlüsselmaße wählen, auf die es bei Nutzern dieses Größenextrems für die Passform ankommt, und jedem sein Maßperzentil geben.  Danach bei Bedarf für den anderen Nutzer wiederholen.</translation>
    </message>
    <message>
        <source>Smallest User</source>
        <translation>Kleinster Nutzer</translation>
    </message>
    <message>
        <source>Largest User</source>
        <translation>Größter Nutzer</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Wählen...</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Adjust &apos;Auto&apos; dimension %iles to make this a</source>
        <translation>&apos;Auto&apos;-Maßperzentile anpassen, um daraus einen</translation>
    </message>
    <message>
        <source>Calculate Smallest</source>
        <translation>Kleinsten berechnen</translation>
    </message>
    <message>
        <source>Calculate Largest</source>
        <translation>Größten berechnen</translation>
    </message>
    <message>
        <source>Update Settings to AUTO %iles</source>
        <translation>Einstellungen auf AUTO-Perzentile aktualisieren</translation>
    </message>
    <message>
        <source>Calculate...</source>
        <translation>Berechnen...</translation>
    </message>
    <message>
        <source>Cancel calculation</source>
        <translation>Berechnung abbrechen</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Advanced ...</source>
        <translation>Erweitert ...</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>How to Select</source>
        <translation>Wie auswählen</translation>
    </message>
    <message>
        <source>Combined percentile:</source>
        <translation>Kombiniertes Perzentil:</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>%ile Design</source>
        <translation>Perzentil-Entwurf zu machen</translation>
    </message>
    <message>
        <source>Messages:</source>
        <translation>Meldungen:</translation>
    </message>
    <message>
        <source>No correlation data are available for this current dimension<byte value="xd"/>
Please click Select to pick an available dimension.</source>
        <translation>Für das aktuelle Maß sind keine Korrelationsdaten vorhanden<byte value="xd"/>
Bitte auf Wählen klicken, um ein verfügbares Maß auszuwählen.</translation>
    </message>
    <message>
        <source>This facility sets Dimension Percentiles AUTOMATICALLY, to fit your People Percentile target.</source>
        <translation>Diese Funktion setzt die Maßperzentile AUTOMATISCH, passend zu Ihrem Ziel für das Personenperzentil.</translation>
    </message>
    <message>
        <source>In order to fit the proportion of Users that you intend, you need to specify Dimension Percentiles that are more extreme than the Design Percentiles.  SEE HELP FOR AN EXPLANATION &gt;&gt;
<byte value="xd"/>What to do: </source>
        <translation>Um den beabsichtigten Anteil der Nutzer zu erreichen, müssen Sie Maßperzentile angeben, die extremer sind als die Entwurfsperzentile.  ERKLÄRUNG SIEHE HILFE &gt;&gt;
<byte value="xd"/>Vorgehen: </translation>
    </message>
    <message>
        <source>Set Largest or Smallest User, then select up to 5 key dimensions which will matter for fit and usability among users of that size extreme (not all dimensions are available for this process).  Then repeat for the other User if required.  You can specify a constrained percentile if necessary.</source>
        <translation>Größten oder kleinsten Nutzer festlegen, dann bis zu 5 Schlüsselmaße wählen, auf die es bei Nutzern dieses Größenextrems für Passform und Gebrauchstauglichkeit ankommt (nicht alle Maße sind für dieses Verfahren verfügbar).  Danach bei Bedarf für den anderen Nutzer wiederholen.  Bei Bedarf können Sie ein festgelegtes Perzentil angeben.</translation>
    </message>
    <message>
        <source>Automatic Dimension Percentiles</source>
        <translation>Automatische Maßperzentile</translation>
    </message>
    <message>
        <source>Correlation file being used is: %1</source>
        <translation>Verwendete Korrelationsdatei: %1</translation>
    </message>
    <message>
        <source>Smallest User target: %1</source>
        <translation>Ziel Kleinster Nutzer: %1</translation>
    </message>
    <message>
        <source>Largest User target: %1</source>
        <translation>Ziel Größter Nutzer: %1</translation>
    </message>
    <message>
        <source>Dim percentile = %3.2f, People percentile = %3.2f, std err %2.5f, sample %ld, time %ld</source>
        <translation>Maßperzentil = %3.2f, Personenperzentil = %3.2f, Std.-Fehler %2.5f, Stichprobe %ld, Zeit %ld</translation>
    </message>
    <message>
        <source>Percentile = %3.2f, std err %2.5f, sample %ld, time %ld</source>
        <translation>Perzentil = %3.2f, Std.-Fehler %2.5f, Stichprobe %ld, Zeit %ld</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::DesignPlotView</name>
    <message>
        <source>design limits</source>
        <translation>Entwurfsgrenzen</translation>
    </message>
    <message>
        <source>accommodated</source>
        <translation>berücksichtigt</translation>
    </message>
    <message>
        <source>boundary cases</source>
        <translation>Grenzfälle</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::DesignPlotWindow</name>
    <message>
        <source>There is no plot to save.</source>
        <translation>Es gibt kein Diagramm zum Speichern.</translation>
    </message>
    <message>
        <source>The picture could not be made.</source>
        <translation>Das Bild konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Cannot save the plot to %1: %2</source>
        <translation>Das Diagramm kann nicht unter %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Save the plot as</source>
        <translation>Diagramm speichern unter</translation>
    </message>
    <message>
        <source>Save the plot</source>
        <translation>Diagramm speichern</translation>
    </message>
    <message>
        <source>Design plot</source>
        <translation>Entwurfsdiagramm</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Across:</source>
        <translation>Waagerecht:</translation>
    </message>
    <message>
        <source>Up:</source>
        <translation>Senkrecht:</translation>
    </message>
    <message>
        <source>No plot of %1 against %2: a User Group has no data for one of them.</source>
        <translation>Kein Diagramm von %1 über %2: eine Nutzergruppe hat für eines davon keine Daten.</translation>
    </message>
    <message>
        <source>SVG picture (*.svg)|*.svg|PDF document (*.pdf)|*.pdf|PNG picture (*.png)|*.png|</source>
        <translation>SVG-Bild (*.svg)|*.svg|PDF-Dokument (*.pdf)|*.pdf|PNG-Bild (*.png)|*.png|</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::DesignResultsWindow</name>
    <message>
        <source>% gained if relaxed</source>
        <translation>% gewonnen bei Lockerung</translation>
    </message>
    <message>
        <source>Boundary cases</source>
        <translation>Grenzfälle</translation>
    </message>
    <message>
        <source>Copy summary</source>
        <translation>Zusammenfassung kopieren</translation>
    </message>
    <message>
        <source>Save cases...</source>
        <translation>Fälle speichern...</translation>
    </message>
    <message>
        <source>Inside the design&apos;s box: %1</source>
        <translation>Innerhalb des Entwurfsbereichs: %1</translation>
    </message>
    <message>
        <source>Left out: %1</source>
        <translation>Ausgeschlossen: %1</translation>
    </message>
    <message>
        <source>The design&apos;s box was not computed: %1</source>
        <translation>Der Entwurfsbereich wurde nicht berechnet: %1</translation>
    </message>
    <message>
        <source>User Group</source>
        <translation>Nutzergruppe</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Fall</translation>
    </message>
    <message>
        <source>Save the boundary cases as</source>
        <translation>Grenzfälle speichern unter</translation>
    </message>
    <message>
        <source>Save the boundary cases</source>
        <translation>Grenzfälle speichern</translation>
    </message>
    <message>
        <source>Cannot save the boundary cases to %1: %2</source>
        <translation>Die Grenzfälle können nicht unter %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>%s: Percentile = %3.2f, one dimension, no calculation</source>
        <translation>%s: Perzentil = %3.2f, ein Maß, keine Berechnung</translation>
    </message>
    <message>
        <source>%s: Percentile = %3.2f, error estimate = %2.2f (exact method), no samples, time = %ld</source>
        <translation>%s: Perzentil = %3.2f, Fehlerschätzung = %2.2f (exaktes Verfahren), keine Stichproben, Zeit = %ld</translation>
    </message>
    <message>
        <source>%s: Percentile = %3.2f, standard error = %2.2f, sample count = %ld, time = %ld</source>
        <translation>%s: Perzentil = %3.2f, Standardfehler = %2.2f, Anzahl der Stichproben = %ld, Zeit = %ld</translation>
    </message>
    <message>
        <source>Design Percentile, results</source>
        <translation>Entwurfsperzentil, Ergebnisse</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Stop now</source>
        <translation>Jetzt anhalten</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>View stats</source>
        <translation>Statistik zeigen</translation>
    </message>
    <message>
        <source>Hide stats</source>
        <translation>Statistik ausblenden</translation>
    </message>
    <message>
        <source>&amp;Export &amp;&amp; Close</source>
        <translation>&amp;Exportieren &amp;&amp; schließen</translation>
    </message>
    <message>
        <source>&amp;Plot...</source>
        <translation>&amp;Diagramm...</translation>
    </message>
    <message>
        <source>Calculating (may be several minutes), please wait...</source>
        <translation>Berechnung läuft (kann einige Minuten dauern), bitte warten...</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Nutzer</translation>
    </message>
    <message>
        <source>Dimension</source>
        <translation>Maß</translation>
    </message>
    <message>
        <source>Percentile</source>
        <translation>Perzentil</translation>
    </message>
    <message>
        <source>% excluded alone</source>
        <translation>% allein ausgeschlossen</translation>
    </message>
    <message>
        <source>% gained if removed</source>
        <translation>% gewonnen, wenn entfernt</translation>
    </message>
    <message>
        <source>Lower Design Percentile - % too small in any ONE of the dimensions you specified for Smallest User fit.</source>
        <translation>Unteres Entwurfsperzentil - % zu klein in IRGENDEINEM der Maße, die Sie für die Passform des kleinsten Nutzers angegeben haben.</translation>
    </message>
    <message>
        <source>Upper Design Percentile - % smaller in ALL the dimensions you specified for Largest User fit. </source>
        <translation>Oberes Entwurfsperzentil - % kleiner in ALLEN Maßen, die Sie für die Passform des größten Nutzers angegeben haben. </translation>
    </message>
    <message>
        <source>So, if you have included all the size-critical dimensions,</source>
        <translation>Wenn Sie also alle größenkritischen Maße einbezogen haben,</translation>
    </message>
    <message>
        <source>% of  the User Group will be accommodated altogether.</source>
        <translation>% der Nutzergruppe werden insgesamt berücksichtigt.</translation>
    </message>
    <message>
        <source>The Design Percentiles are estimates from a random sample of the User Group; a second calculation may differ slightly in the last figure.</source>
        <translation>Die Entwurfsperzentile sind Schätzungen aus einer Zufallsstichprobe der Nutzergruppe; eine zweite Berechnung kann in der letzten Stelle leicht abweichen.</translation>
    </message>
    <message>
        <source>The Design Percentiles are computed from the User Group&apos;s correlations; a second calculation gives the same figures.</source>
        <translation>Die Entwurfsperzentile werden aus den Korrelationen der Nutzergruppe berechnet; eine zweite Berechnung ergibt dieselben Werte.</translation>
    </message>
    <message>
        <source>Percentile = %3.2f,
error estimate = %2.2f (exact method),
no samples, time = %ld</source>
        <translation>Perzentil = %3.2f,
Fehlerschätzung = %2.2f (exaktes Verfahren),
keine Stichproben, Zeit = %ld</translation>
    </message>
    <message>
        <source>Percentile = %3.2f,
standard error = %2.2f,
sample count = %ld, time = %ld</source>
        <translation>Perzentil = %3.2f,
Standardfehler = %2.2f,
Anzahl der Stichproben = %ld, Zeit = %ld</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Upper</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Largest</source>
        <translation>Größter</translation>
    </message>
    <message>
        <source>Smallest</source>
        <translation>Kleinster</translation>
    </message>
    <message>
        <source>Comma separated values (*.csv)|*.csv|</source>
        <translation>Kommagetrennte Werte (*.csv)|*.csv|</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::DimensionFinder</name>
    <message>
        <source>Find a dimension</source>
        <translation>Maß suchen</translation>
    </message>
    <message>
        <source>Type part of a dimension&apos;s name, picture or description; Enter opens the chosen dimension</source>
        <translation>Einen Teil des Namens, Bildes oder der Beschreibung eines Maßes eingeben; die Eingabetaste öffnet das gewählte Maß</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Filters the list as you type; the arrow keys move in the list, Enter opens the dimension</source>
        <translation>Filtert die Liste beim Tippen; die Pfeiltasten bewegen sich in der Liste, die Eingabetaste öffnet das Maß</translation>
    </message>
    <message>
        <source>Dimension</source>
        <translation>Maß</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Data set</source>
        <translation>Datensatz</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Maße</translation>
    </message>
    <message>
        <source>Every dimension with the pictures it is on; grey ones cannot be chosen now</source>
        <translation>Jedes Maß mit den Bildern, auf denen es steht; graue Maße können jetzt nicht gewählt werden</translation>
    </message>
    <message>
        <source>About the dimension</source>
        <translation>Zum Maß</translation>
    </message>
    <message>
        <source>The Largest User group has no figures for this dimension.</source>
        <translation>Die Gruppe des größten Nutzers hat für dieses Maß keine Werte.</translation>
    </message>
    <message>
        <source>An infant dimension: only adult dimensions can be chosen now.</source>
        <translation>Ein Maß für Säuglinge: jetzt können nur Maße für Erwachsene gewählt werden.</translation>
    </message>
    <message>
        <source>An adult dimension: only infant dimensions can be chosen now.</source>
        <translation>Ein Maß für Erwachsene: jetzt können nur Maße für Säuglinge gewählt werden.</translation>
    </message>
    <message>
        <source>This dimension has been chosen already.</source>
        <translation>Dieses Maß ist schon gewählt.</translation>
    </message>
    <message>
        <source>This dimension has no correlation with the dimensions chosen.</source>
        <translation>Dieses Maß hat keine Korrelation mit den gewählten Maßen.</translation>
    </message>
    <message>
        <source>(on no picture)</source>
        <translation>(auf keinem Bild)</translation>
    </message>
    <message>
        <source>Infants</source>
        <translation>Säuglinge</translation>
    </message>
    <message>
        <source>Adults</source>
        <translation>Erwachsene</translation>
    </message>
    <message>
        <source>On %1, %2 data set.</source>
        <translation>Auf %1, Datensatz %2.</translation>
    </message>
    <message>
        <source>No dimension matches.</source>
        <translation>Kein Maß passt.</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::ExportPage</name>
    <message>
        <source>Export only &amp;Largest User data</source>
        <translation>Nur Daten des &amp;größten Nutzers exportieren</translation>
    </message>
    <message>
        <source>Export only &amp;Smallest User data</source>
        <translation>Nur Daten des &amp;kleinsten Nutzers exportieren</translation>
    </message>
    <message>
        <source>Export &amp;Both</source>
        <translation>&amp;Beide exportieren</translation>
    </message>
    <message>
        <source>Include &amp;Adjustment details</source>
        <translation>&amp;Zuschläge im Einzelnen aufnehmen</translation>
    </message>
    <message>
        <source>Include associated &amp;illustrations</source>
        <translation>Zugehörige &amp;Abbildungen aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Wordprocessor format (.RTF)</source>
        <translation>&amp;Textverarbeitungsformat (.RTF)</translation>
    </message>
    <message>
        <source>&amp;Tab-delimited text, no pictures (.TXT)</source>
        <translation>Text mit &amp;Tabulatoren, ohne Bilder (.TXT)</translation>
    </message>
    <message>
        <source>S&amp;preadsheet format, no pictures (.CSV)</source>
        <translation>Tabellen&amp;kalkulationsformat, ohne Bilder (.CSV)</translation>
    </message>
    <message>
        <source>In &amp;multiline table format, for reading</source>
        <translation>Als &amp;mehrzeilige Tabelle, zum Lesen</translation>
    </message>
    <message>
        <source>All on &amp;one line, for calculating</source>
        <translation>Alles in &amp;einer Zeile, zum Rechnen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Clipboard</source>
        <translation>&amp;Zwischenablage</translation>
    </message>
    <message>
        <source>Acc&amp;umulate data in clipboard</source>
        <translation>Daten in der Zwischenablage &amp;sammeln</translation>
    </message>
    <message>
        <source>&amp;Colour illustrations</source>
        <translation>&amp;Farbige Abbildungen</translation>
    </message>
    <message>
        <source>Line&amp;draw illustrations</source>
        <translation>&amp;Strichzeichnungen</translation>
    </message>
    <message>
        <source>All-&amp;male linedraw illustrations</source>
        <translation>Strichzeichnungen, nur &amp;Männer</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Anordnung</translation>
    </message>
    <message>
        <source> Export to </source>
        <translation> Exportieren nach </translation>
    </message>
    <message>
        <source>Illustrations</source>
        <translation>Abbildungen</translation>
    </message>
    <message>
        <source>Clipboard contents can be Pasted into an existing document, but you can only have 1 illustration.
File exports can contain any amount of illustrations and data.</source>
        <translation>Der Inhalt der Zwischenablage kann in ein Dokument eingefügt werden, aber nur mit 1 Abbildung.
Exportdateien können beliebig viele Abbildungen und Daten enthalten.</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::FileDialog</name>
    <message>
        <source>&amp;Select</source>
        <translation>&amp;Wählen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::FileOpener</name>
    <message>
        <source>the opener did not understand its command line</source>
        <translation>das öffnende Programm hat seine Befehlszeile nicht verstanden</translation>
    </message>
    <message>
        <source>the file was not found</source>
        <translation>die Datei wurde nicht gefunden</translation>
    </message>
    <message>
        <source>the program that was to open the file failed</source>
        <translation>das Programm, das die Datei öffnen sollte, ist gescheitert</translation>
    </message>
    <message>
        <source>the opener ended with status %1</source>
        <translation>das öffnende Programm endete mit Status %1</translation>
    </message>
    <message>
        <source>%1 stopped unexpectedly</source>
        <translation>%1 wurde unerwartet beendet</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>Unable to open the file 
&apos;%1&apos;
because %2.</source>
        <translation>Die Datei 
&apos;%1&apos;
kann nicht geöffnet werden, weil %2.</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::HelpWindow</name>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Vor</translation>
    </message>
    <message>
        <source>Open in &amp;browser</source>
        <translation>Im &amp;Browser öffnen</translation>
    </message>
    <message>
        <source>Quendalrix Help</source>
        <translation>Quendalrix-Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Quendalrix Help - %1</source>
        <translation>Quendalrix-Hilfe - %1</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::IconChooser</name>
    <message>
        <source>Unable to load file &apos;Viewfile.dat&apos;
Try re-installing Quendalrix</source>
        <translation>Die Datei &apos;Viewfile.dat&apos; kann nicht geladen werden
Installieren Sie Quendalrix neu</translation>
    </message>
    <message>
        <source>Awaiting further selection...</source>
        <translation>Warte auf weitere Auswahl...</translation>
    </message>
    <message>
        <source>Unable to load data for this picture

Try re-installing Quendalrix </source>
        <translation>Die Daten dieses Bildes können nicht geladen werden

Installieren Sie Quendalrix neu </translation>
    </message>
    <message>
        <source>Click on an icon:</source>
        <translation>Auf ein Symbol klicken:</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>the map of the pictures</source>
        <translation>der Übersicht der Bilder</translation>
    </message>
    <message>
        <source>an empty cell</source>
        <translation>einem leeren Feld</translation>
    </message>
    <message>
        <source>On %1. The arrow keys choose a picture, Enter opens it; Ctrl+F finds a dimension by name.</source>
        <translation>Auf %1. Die Pfeiltasten wählen ein Bild, die Eingabetaste öffnet es; Strg+F sucht ein Maß nach Namen.</translation>
    </message>
    <message>
        <source>Nothing on this picture can be chosen now.</source>
        <translation>Auf diesem Bild kann jetzt nichts gewählt werden.</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::IllustrationWindow</name>
    <message>
        <source>Unable to load the triangle data file 
Try re-installing Quendalrix</source>
        <translation>Die Dreiecksdatei kann nicht geladen werden 
Installieren Sie Quendalrix neu</translation>
    </message>
    <message>
        <source>click near a triangle:</source>
        <translation>in die Nähe eines Dreiecks klicken:</translation>
    </message>
    <message>
        <source>other mouse button resets</source>
        <translation>die andere Maustaste setzt zurück</translation>
    </message>
    <message>
        <source>choose a flashing triangle:</source>
        <translation>ein blinkendes Dreieck wählen:</translation>
    </message>
    <message>
        <source>Illustration %1</source>
        <translation>Abbildung %1</translation>
    </message>
    <message>
        <source>The dimensions of this picture are lines between two triangles. With the keyboard, find a dimension by name with Dimensions, Find (Ctrl+F).</source>
        <translation>Die Maße dieses Bildes sind Linien zwischen zwei Dreiecken. Mit der Tastatur ein Maß nach Namen suchen: Maße, Suchen (Strg+F).</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::ImportPopulationWizard</name>
    <message>
        <source>Import Population</source>
        <translation>Population importieren</translation>
    </message>
    <message>
        <source>Your population</source>
        <translation>Ihre Population</translation>
    </message>
    <message>
        <source>A CSV file of individual records (one row a person, headers such as &quot;Stature [mm]&quot;), or a summary table (dimension, unit, mean, sd, n and any of P1 to P99).</source>
        <translation>Eine CSV-Datei mit Einzeldaten (eine Zeile je Person, Spaltenköpfe wie &quot;Stature [mm]&quot;) oder eine Übersichtstabelle (Maß, Einheit, Mittelwert, Standardabweichung, n und beliebige von P1 bis P99).</translation>
    </message>
    <message>
        <source>Individual records</source>
        <translation>Einzeldaten</translation>
    </message>
    <message>
        <source>Summary table</source>
        <translation>Übersichtstabelle</translation>
    </message>
    <message>
        <source>&amp;Kind:</source>
        <translation>&amp;Art:</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Datei:</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>optional: column, dimension</source>
        <translation>optional: Spalte, Maß</translation>
    </message>
    <message>
        <source>&amp;Mapping file:</source>
        <translation>&amp;Zuordnungsdatei:</translation>
    </message>
    <message>
        <source>optional: a correlation matrix</source>
        <translation>optional: eine Korrelationsmatrix</translation>
    </message>
    <message>
        <source>&amp;Correlations:</source>
        <translation>&amp;Korrelationen:</translation>
    </message>
    <message>
        <source>Default by sex</source>
        <translation>Nach Geschlecht</translation>
    </message>
    <message>
        <source>&amp;Borrow table:</source>
        <translation>Tabelle &amp;übernehmen:</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>e.g. 18-65 years</source>
        <translation>z. B. 18-65 years</translation>
    </message>
    <message>
        <source>&amp;Age label:</source>
        <translation>&amp;Altersangabe:</translation>
    </message>
    <message>
        <source>Mixed</source>
        <translation>Gemischt</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Männlich</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Weiblich</translation>
    </message>
    <message>
        <source>&amp;Sex:</source>
        <translation>&amp;Geschlecht:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>The group&apos;s figures beside those of your file. Finish imports it.</source>
        <translation>Die Werte der Gruppe neben denen Ihrer Datei. Fertigstellen importiert sie.</translation>
    </message>
    <message>
        <source>Dimension</source>
        <translation>Maß</translation>
    </message>
    <message>
        <source>P5</source>
        <translation>P5</translation>
    </message>
    <message>
        <source>P50</source>
        <translation>P50</translation>
    </message>
    <message>
        <source>P95</source>
        <translation>P95</translation>
    </message>
    <message>
        <source>File P5</source>
        <translation>Datei P5</translation>
    </message>
    <message>
        <source>File P50</source>
        <translation>Datei P50</translation>
    </message>
    <message>
        <source>File P95</source>
        <translation>Datei P95</translation>
    </message>
    <message>
        <source>Choose the file to import.</source>
        <translation>Die zu importierende Datei wählen.</translation>
    </message>
    <message>
        <source>%1, %2: %3 dimensions, %4</source>
        <translation>%1, %2: %3 Maße, %4</translation>
    </message>
    <message>
        <source>its own correlation table</source>
        <translation>eigene Korrelationstabelle</translation>
    </message>
    <message>
        <source>correlations borrowed from %1</source>
        <translation>Korrelationen übernommen aus %1</translation>
    </message>
    <message>
        <source>Left out, not dimensions of the data set:</source>
        <translation>Ausgelassen, keine Maße des Datensatzes:</translation>
    </message>
    <message>
        <source>Left out:</source>
        <translation>Ausgelassen:</translation>
    </message>
    <message>
        <source>Values the screening left out (line, dimension, value, reason):</source>
        <translation>Von der Prüfung ausgelassene Werte (Zeile, Maß, Wert, Grund):</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::IntroWindow</name>
    <message>
        <source>Introduction</source>
        <translation>Einführung</translation>
    </message>
    <message>
        <source>The opening picture; it closes when a picture is chosen</source>
        <translation>Das Eröffnungsbild; es schließt sich, wenn ein Bild gewählt wird</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::MainWindow</name>
    <message>
        <source>The current Settings have not been saved.

(Settings include User Group definitions, percentiles, adjustments etc.)

Save them before loading
</source>
        <translation>Die aktuellen Einstellungen wurden nicht gespeichert.

(Zu den Einstellungen gehören Nutzergruppen, Perzentile, Zuschläge usw.)

Vor dem Laden speichern
</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open Current Export File...</source>
        <translation>Aktuelle Exportdatei ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>Save Current Export File &amp;As...</source>
        <translation>Aktuelle Exportdatei speichern &amp;unter...</translation>
    </message>
    <message>
        <source>&amp;Change Export File...</source>
        <translation>Exportdatei &amp;wechseln...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Copy illustration to clipboard</source>
        <translation>Abbildung in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Load Settings...</source>
        <translation>Einstellungen &amp;laden...</translation>
    </message>
    <message>
        <source>&amp;Save Settings...</source>
        <translation>Einstellungen &amp;speichern...</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Arrange</source>
        <translation>&amp;Anordnen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Main Index</source>
        <translation>&amp;Inhaltsverzeichnis</translation>
    </message>
    <message>
        <source>&amp;About Quendalrix...</source>
        <translation>&amp;Über Quendalrix...</translation>
    </message>
    <message>
        <source>Unable to open the file 
&apos;%1&apos;
because %2.</source>
        <translation>Die Datei 
&apos;%1&apos;
kann nicht geöffnet werden, weil %2.</translation>
    </message>
    <message>
        <source>Not enough memory to create the Clipboard bitmap
Try closing some applications,
or exit then restart your computer</source>
        <translation>Nicht genug Speicher für das Bild in der Zwischenablage
Schließen Sie einige Programme
oder starten Sie den Rechner neu</translation>
    </message>
    <message>
        <source>Cannot do the Clipboard copy:</source>
        <translation>Kopieren in die Zwischenablage nicht möglich:</translation>
    </message>
    <message>
        <source>&amp;Dimensions</source>
        <translation>&amp;Maße</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen...</translation>
    </message>
    <message>
        <source>&amp;Import Population...</source>
        <translation>Population &amp;importieren...</translation>
    </message>
    <message>
        <source>Own &amp;Populations...</source>
        <translation>Eigene &amp;Populationen...</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::MapWindow</name>
    <message>
        <source>Map of the pictures</source>
        <translation>Übersicht der Bilder</translation>
    </message>
    <message>
        <source>Which picture shows which part of the body; a click closes it</source>
        <translation>Welches Bild welchen Teil des Körpers zeigt; ein Klick schließt sie</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::MeasurementsFromWindow</name>
    <message>
        <source>Measurements FROM percentiles</source>
        <translation>Messwerte AUS Perzentilen</translation>
    </message>
    <message>
        <source>Click to change the User Group</source>
        <translation>Klicken, um die Nutzergruppe zu ändern</translation>
    </message>
    <message>
        <source>&amp;Units</source>
        <translation>&amp;Einheiten</translation>
    </message>
    <message>
        <source>&amp;Settings...</source>
        <translation>Ein&amp;stellungen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>Hide/&amp;Close</source>
        <translation>Ausblenden/&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Design percentiles...</source>
        <translation>Entwurfs&amp;perzentile...</translation>
    </message>
    <message>
        <source>Measurements &amp;TO %iles...</source>
        <translation>Messwerte &amp;ZU Perzentilen...</translation>
    </message>
    <message>
        <source>Select a 2nd dimension Connected to this one... </source>
        <translation>Ein 2. mit diesem verbundenes Maß wählen... </translation>
    </message>
    <message>
        <source>Smallest User</source>
        <translation>Kleinster Nutzer</translation>
    </message>
    <message>
        <source>Largest User</source>
        <translation>Größter Nutzer</translation>
    </message>
    <message>
        <source>Dimension percentile</source>
        <translation>Maßperzentil</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Messwert</translation>
    </message>
    <message>
        <source>TOTAL</source>
        <translation>SUMME</translation>
    </message>
    <message>
        <source>User Group:</source>
        <translation>Nutzergruppe:</translation>
    </message>
    <message>
        <source>* Measurements FROM percentiles *</source>
        <translation>* Messwerte AUS Perzentilen *</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::MeasurementsToWindow</name>
    <message>
        <source>Change group...</source>
        <translation>Gruppe ändern...</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>C&amp;alculate</source>
        <translation>&amp;Berechnen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>How to &amp;Measure</source>
        <translation>Wie &amp;messen</translation>
    </message>
    <message>
        <source>Hide/&amp;Close</source>
        <translation>Ausblenden/&amp;Schließen</translation>
    </message>
    <message>
        <source>Measurements TO Percentiles</source>
        <translation>Messwerte ZU Perzentilen</translation>
    </message>
    <message>
        <source>Click to change the User Group</source>
        <translation>Klicken, um die Nutzergruppe zu ändern</translation>
    </message>
    <message>
        <source>Dimension:</source>
        <translation>Maß:</translation>
    </message>
    <message>
        <source>&amp;Measurement:</source>
        <translation>&amp;Messwert:</translation>
    </message>
    <message>
        <source>is at the percentile:</source>
        <translation>liegt beim Perzentil:</translation>
    </message>
    <message>
        <source>of User Group:</source>
        <translation>der Nutzergruppe:</translation>
    </message>
    <message>
        <source>Person&apos;s &amp;name (optional):</source>
        <translation>&amp;Name der Person (optional):</translation>
    </message>
    <message>
        <source>try the Tab key for repeat entries</source>
        <translation>für weitere Eingaben die Tab-Taste verwenden</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::MessageDialog</name>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::NoDataAdviceDialog</name>
    <message>
        <source>No data</source>
        <translation>Keine Daten</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;User Group</source>
        <translation>&amp;Nutzergruppe</translation>
    </message>
    <message>
        <source>A Grey triangle means that there are no data for this dimension, for the current User Group.</source>
        <translation>Ein graues Dreieck bedeutet, dass es für die aktuelle Nutzergruppe zu diesem Maß keine Daten gibt.</translation>
    </message>
    <message>
        <source>You can...</source>
        <translation>Sie können...</translation>
    </message>
    <message>
        <source>without data
for this dimension</source>
        <translation>ohne Daten
für dieses Maß</translation>
    </message>
    <message>
        <source>Or select a different</source>
        <translation>Oder eine andere wählen</translation>
    </message>
    <message>
        <source>that does have data</source>
        <translation>die Daten hat</translation>
    </message>
    <message>
        <source>TIP:  if you click User Group, the Settings dialog will open.  To identify User Groups that do have  data available, look for BLACK text in the name and AGE lists.</source>
        <translation>TIPP: Ein Klick auf Nutzergruppe öffnet die Einstellungen. Nutzergruppen mit Daten stehen in SCHWARZER Schrift in den Listen der Namen und des ALTERS.</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::OwnPopulationsDialog</name>
    <message>
        <source>Own Populations</source>
        <translation>Eigene Populationen</translation>
    </message>
    <message>
        <source>User Group</source>
        <translation>Nutzergruppe</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Alter</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Source file</source>
        <translation>Quelldatei</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importiert</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>&amp;Importieren...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Removed %1, %2. Settings files that name it will be refused from the next start.</source>
        <translation>%1, %2 entfernt. Einstellungsdateien, die sie nennen, werden ab dem nächsten Start abgelehnt.</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::PeoplePage</name>
    <message>
        <source>(select or type in)</source>
        <translation>(wählen oder eingeben)</translation>
    </message>
    <message>
        <source>show ALL groups, national etc.</source>
        <translation>ALLE Gruppen zeigen, national usw.</translation>
    </message>
    <message>
        <source>&amp;Define User Group ...</source>
        <translation>Nutzergruppe &amp;festlegen ...</translation>
    </message>
    <message>
        <source>&amp;Auto...</source>
        <translation>&amp;Automatisch...</translation>
    </message>
    <message>
        <source>User Group</source>
        <translation>Nutzergruppe</translation>
    </message>
    <message>
        <source>Age:</source>
        <translation>Alter:</translation>
    </message>
    <message>
        <source>Dimension percentiles</source>
        <translation>Perzentile des Maßes</translation>
    </message>
    <message>
        <source>&amp;Smallest User:</source>
        <translation>&amp;Kleinster Nutzer:</translation>
    </message>
    <message>
        <source>&amp;Largest User:</source>
        <translation>&amp;Größter Nutzer:</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::PictureWindow</name>
    <message>
        <source>Unable to read
<byte value="xd"/>%1.
<byte value="xd"/>Try re-installing Quendalrix</source>
        <translation>Nicht lesbar:
</translation>
    </message>
    <message>
        <source>Quendalrix Error</source>
        <translation>Quendalrix-Fehler</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::Pictures</name>
    <message>
        <source>QUENDALRIX CANNOT RUN:</source>
        <translation>QUENDALRIX KANN NICHT LAUFEN:</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::SelectModeCancelWindow</name>
    <message>
        <source>Select dimension or...</source>
        <translation>Maß wählen oder ...</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::SettingsSheet</name>
    <message>
        <source>Settings : </source>
        <translation>Einstellungen : </translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>User settings</source>
        <translation>Nutzer</translation>
    </message>
    <message>
        <source>Adjustments</source>
        <translation>Zuschläge</translation>
    </message>
    <message>
        <source>Infant settings</source>
        <translation>Säuglinge</translation>
    </message>
    <message>
        <source>Infant adjustments</source>
        <translation>Zuschläge für Säuglinge</translation>
    </message>
    <message>
        <source>Export / View</source>
        <translation>Export / Ansicht</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::UserDefinitionDialog</name>
    <message>
        <source>Create New...</source>
        <translation>Neu anlegen...</translation>
    </message>
    <message>
        <source>Delete Group and Close</source>
        <translation>Gruppe löschen und schließen</translation>
    </message>
    <message>
        <source>Save and Proceed &gt;&gt;</source>
        <translation>Speichern und weiter &gt;&gt;</translation>
    </message>
    <message>
        <source>User Definition</source>
        <translation>Nutzergruppe festlegen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;User Group:</source>
        <translation>&amp;Nutzergruppe:</translation>
    </message>
    <message>
        <source>Constituent group</source>
        <translation>Teilgruppe</translation>
    </message>
    <message>
        <source>Age</source>
        <translation>Alter</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>User Group</source>
        <translation>Nutzergruppe</translation>
    </message>
    <message>
        <source>Enter a name for the new user group:</source>
        <translation>Einen Namen für die neue Nutzergruppe eingeben:</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::UserFiles</name>
    <message>
        <source>The settings file %1 was copied to %2; the old one could not be removed.</source>
        <translation>Die Einstellungsdatei %1 wurde nach %2 kopiert; die alte konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>The settings file %1 could not be moved to %2.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht nach %2 verschoben werden.</translation>
    </message>
    <message>
        <source>The settings file %1 moved to %2.</source>
        <translation>Die Einstellungsdatei %1 wurde nach %2 verschoben.</translation>
    </message>
</context>
</TS>
