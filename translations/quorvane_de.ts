<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutPanel</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CaptionPanel</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ColorButton</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>&amp;Other...</source>
        <translation>&amp;Andere...</translation>
    </message>
</context>
<context>
    <name>CommandBar</name>
    <message>
        <source>Import Data</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Save Grid</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Clear Grid</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Global Split</source>
        <translation>Alle aufteilen</translation>
    </message>
    <message>
        <source>Split Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Stop Manual Split</source>
        <translation>Manuell beenden</translation>
    </message>
    <message>
        <source>Start Manual Split</source>
        <translation>Manuell aufteilen</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Quorvane</source>
        <translation>Quorvane</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Schließen ohne Speichern</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Bleiben</translation>
    </message>
</context>
<context>
    <name>Guarded</name>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>ImportPanel</name>
    <message>
        <source>Import Data</source>
        <translation>Daten importieren</translation>
    </message>
    <message>
        <source>Paste the data in the textbox below or</source>
        <translation>Daten unten einfügen oder</translation>
    </message>
    <message>
        <source>Import data from file</source>
        <translation>Aus Datei importieren</translation>
    </message>
    <message>
        <source>Import data from the textbox</source>
        <translation>Text importieren</translation>
    </message>
</context>
<context>
    <name>PercentageCheck</name>
    <message>
        <source>Please enter percent value for Agent5!</source>
        <translation>Bitte Prozentwert für Agent 5 eingeben!</translation>
    </message>
    <message>
        <source>Please enter percent value for Agent %1!</source>
        <translation>Bitte Prozentwert für Agent %1 eingeben!</translation>
    </message>
    <message>
        <source>The sum of the percentages isn&apos;t 99% or 100%!</source>
        <translation>Die Summe der Prozentwerte ist nicht 99 % oder 100 %!</translation>
    </message>
    <message>
        <source>The sum of the percentages isn&apos;t 100%!</source>
        <translation>Die Summe der Prozentwerte ist nicht 100 %!</translation>
    </message>
    <message>
        <source>Please enter percent value for %1 Agents Split-&gt;Agent %2!</source>
        <translation>Bitte Prozentwert für Aufteilung auf %1 Agenten-&gt;Agent %2 eingeben!</translation>
    </message>
    <message>
        <source>Sum of the percentages for Two Agents Split is not 100%!</source>
        <translation>Die Summe der Prozentwerte für die Aufteilung auf zwei Agenten ist nicht 100 %!</translation>
    </message>
    <message>
        <source>Sum of the percentages for Three Agents Split is not 99% or 100%!</source>
        <translation>Die Summe der Prozentwerte für die Aufteilung auf drei Agenten ist nicht 99 % oder 100 %!</translation>
    </message>
    <message>
        <source>Sum of the percentages for Four Agents Split is not 100%</source>
        <translation>Die Summe der Prozentwerte für die Aufteilung auf vier Agenten ist nicht 100 %</translation>
    </message>
    <message>
        <source>Sum of the percentages for Five Agents Split is not 100%</source>
        <translation>Die Summe der Prozentwerte für die Aufteilung auf fünf Agenten ist nicht 100 %</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a percentage from 0 to 100</source>
        <translation>&apos;%1&apos; ist kein Prozentwert von 0 bis 100</translation>
    </message>
</context>
<context>
    <name>PercentagePopup</name>
    <message>
        <source>Two Agents Split Pecentages</source>
        <translation>Prozente für zwei Agenten</translation>
    </message>
    <message>
        <source>Three Agents Split Pecentages</source>
        <translation>Prozente für drei Agenten</translation>
    </message>
    <message>
        <source>Four Agents Split Pecentages</source>
        <translation>Prozente für vier Agenten</translation>
    </message>
    <message>
        <source>Five Agents Split Pecentages</source>
        <translation>Prozente für fünf Agenten</translation>
    </message>
    <message>
        <source>Agent %1:</source>
        <translation>Agent %1:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SettingsPanel</name>
    <message>
        <source>2 Agents Split</source>
        <translation>2 Agenten</translation>
    </message>
    <message>
        <source>3 Agents Split</source>
        <translation>3 Agenten</translation>
    </message>
    <message>
        <source>4 Agents Split</source>
        <translation>4 Agenten</translation>
    </message>
    <message>
        <source>5 Agents Split</source>
        <translation>5 Agenten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Agent %1:</source>
        <translation>Agent %1:</translation>
    </message>
    <message>
        <source>Always ask for percentages when manually adding/changing a split</source>
        <translation>Beim manuellen Aufteilen einer Zeile immer nach Prozentwerten fragen</translation>
    </message>
    <message>
        <source>Agents Separator Symbol:</source>
        <translation>Trennzeichen der Agenten:</translation>
    </message>
    <message>
        <source>Color for highlighted split Rows:</source>
        <translation>Farbe markierter Zeilen:</translation>
    </message>
    <message>
        <source>Color for the Agents Row:</source>
        <translation>Farbe der Agentenzeile:</translation>
    </message>
    <message>
        <source>Color for the Agents Column:</source>
        <translation>Farbe der Agentenspalte:</translation>
    </message>
    <message>
        <source>Color for the Totals Row:</source>
        <translation>Farbe der Summenzeile:</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Exact shares: each line&apos;s shares add up exactly</source>
        <translation>Exakte Anteile: jede Zeile geht genau auf</translation>
    </message>
</context>
<context>
    <name>SplitController</name>
    <message>
        <source>Auto calculate the splits?</source>
        <translation>Aufteilungen automatisch berechnen?</translation>
    </message>
    <message>
        <source>Use default split percentages?</source>
        <translation>Die voreingestellten Prozentwerte verwenden?</translation>
    </message>
    <message>
        <source>%1 line</source>
        <translation>%1 Zeile</translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation>%1 Zeilen</translation>
    </message>
    <message>
        <source>%1 agent</source>
        <translation>%1 Agent</translation>
    </message>
    <message>
        <source>%1 agents</source>
        <translation>%1 Agenten</translation>
    </message>
    <message>
        <source>every line adds up</source>
        <translation>jede Zeile geht auf</translation>
    </message>
    <message>
        <source>unallocated %1 on %2</source>
        <translation>nicht verteilt: %1 in %2</translation>
    </message>
    <message>
        <source>%1 names more than 5 agents</source>
        <translation>%1 nennt mehr als 5 Agenten</translation>
    </message>
    <message>
        <source>%1 name more than 5 agents</source>
        <translation>%1 nennen mehr als 5 Agenten</translation>
    </message>
    <message>
        <source>%1 not yet split</source>
        <translation>%1 noch nicht aufgeteilt</translation>
    </message>
</context>
<context>
    <name>TSplashScreen</name>
    <message>
        <source>Splash Screen</source>
        <translation>Startbild</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Click to go to the next line whose shares do not add up to its amount</source>
        <translation>Klicken, um zur nächsten Zeile zu gehen, deren Anteile nicht ihren Betrag ergeben</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Quorvane V1.01</source>
        <translation>Quorvane V1.01</translation>
    </message>
    <message>
        <source>Export to Excel File</source>
        <translation>Als Excel-Datei exportieren</translation>
    </message>
    <message>
        <source>Excel File (*.xls)</source>
        <translation>Excel-Datei (*.xls)</translation>
    </message>
    <message>
        <source>Open file with data</source>
        <translation>Datei mit Daten öffnen</translation>
    </message>
    <message>
        <source>Any file (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Excel Workbook (*.xlsx)</source>
        <translation>Excel-Arbeitsmappe (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
</context>
</TS>
