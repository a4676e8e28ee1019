<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
        <source>Clipboard functions</source>
        <translation>Zwischenablage</translation>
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
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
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
</context>
<context>
    <name>quendalrix::ui::CancelDialog</name>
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
    <name>quendalrix::ui::GreyClickDialog</name>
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
    <name>quendalrix::ui::TChooseIcon</name>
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
    <name>quendalrix::ui::TIntroBitmap</name>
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
    <name>quendalrix::ui::TMapBitmap</name>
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
    <name>quendalrix::ui::TPeopleWin</name>
    <message>
        <source>&amp;Dimensions</source>
        <translation>&amp;Maße</translation>
    </message>
    <message>
        <source>&amp;Find...	Ctrl+F</source>
        <translation>&amp;Suchen...	Ctrl+F</translation>
    </message>
</context>
<context>
    <name>quendalrix::ui::TViewBitmap</name>
    <message>
        <source>Illustration %1</source>
        <translation>Abbildung %1</translation>
    </message>
    <message>
        <source>The dimensions of this picture are lines between two triangles. With the keyboard, find a dimension by name with Dimensions, Find (Ctrl+F).</source>
        <translation>Die Maße dieses Bildes sind Linien zwischen zwei Dreiecken. Mit der Tastatur ein Maß nach Namen suchen: Maße, Suchen (Strg+F).</translation>
    </message>
</context>
</TS>
