<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ChangeJournal</name>
    <message>
        <source>the SQLite driver of Qt SQL is not installed</source>
        <translation>der SQLite-Treiber von Qt SQL ist nicht installiert</translation>
    </message>
    <message>
        <source>the folder %1 is read-only; its journal is only read</source>
        <translation>der Ordner %1 ist schreibgeschützt; sein Protokoll wird nur gelesen</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the journal %1 is damaged and cannot be set aside</source>
        <translation>das Protokoll %1 ist beschädigt und kann nicht beiseitegelegt werden</translation>
    </message>
    <message>
        <source>the journal could not be used (%1)</source>
        <translation>das Protokoll konnte nicht verwendet werden (%1)</translation>
    </message>
    <message>
        <source>the journal was written to while it was read; read it again</source>
        <translation>in das Protokoll wurde geschrieben, während es gelesen wurde; lesen Sie es erneut</translation>
    </message>
    <message>
        <source>the journal&apos;s write-ahead log cannot work in this folder (%1)</source>
        <translation>das Write-Ahead-Log des Protokolls funktioniert in diesem Ordner nicht (%1)</translation>
    </message>
    <message>
        <source>SQLite keeps it in %1 mode</source>
        <translation>SQLite behält den Modus %1 bei</translation>
    </message>
    <message>
        <source>the journal %1 was written for another file of this name and cannot be set aside</source>
        <translation>das Protokoll %1 wurde für eine andere Datei dieses Namens geführt und kann nicht beiseitegelegt werden</translation>
    </message>
    <message>
        <source>the journal&apos;s entry %1 cannot be read back: an entry it builds on is missing or damaged</source>
        <translation>der Eintrag %1 des Protokolls kann nicht zurückgelesen werden: ein Eintrag, auf dem er aufbaut, fehlt oder ist beschädigt</translation>
    </message>
</context>
<context>
    <name>ClipboardImport</name>
    <message>
        <source>header broken: %1</source>
        <translation>Kopfzeile fehlerhaft: %1</translation>
    </message>
    <message>
        <source>%1 couldn&apos;t be processed. Subject not found</source>
        <translation>%1 konnte nicht verarbeitet werden. Versuchsperson nicht gefunden</translation>
    </message>
    <message>
        <source>Warning, response ignored (subject is there, but story doesn&apos;t exist): %1</source>
        <translation>Warnung, Antwort übergangen (die Versuchsperson gibt es, die Geschichte aber nicht): %1</translation>
    </message>
    <message>
        <source>Warning, response ignored (empty): %1</source>
        <translation>Warnung, Antwort übergangen (leer): %1</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Data pasted. 
All should be fine!</source>
        <translation>Daten eingefügt. 
Alles sollte in Ordnung sein!</translation>
    </message>
    <message>
        <source>Please note:
</source>
        <translation>Bitte beachten Sie:
</translation>
    </message>
</context>
<context>
    <name>CodeScheme</name>
    <message>
        <source>The code syntax &quot;%1&quot; has no [code], so no codes are found: the codes panel, the completion and the code checks are off.</source>
        <translation>Die Code-Syntax „%1“ enthält kein [code], daher werden keine Codes gefunden: Code-Feld, Vervollständigung und Code-Prüfungen sind aus.</translation>
    </message>
    <message>
        <source>The code syntax &quot;%1&quot; is not a valid pattern (%2): the codes panel, the completion and the code checks are off.</source>
        <translation>Die Code-Syntax „%1“ ist kein gültiges Muster (%2): Code-Feld, Vervollständigung und Code-Prüfungen sind aus.</translation>
    </message>
</context>
<context>
    <name>CodesPanel</name>
    <message>
        <source>Codes:</source>
        <translation>Codes:</translation>
    </message>
    <message>
        <source>Off: the code syntax finds no codes (see Info).</source>
        <translation>Aus: die Code-Syntax findet keine Codes (siehe Info).</translation>
    </message>
    <message>
        <source>No legal codes yet: add them in Settings › Codes.</source>
        <translation>Noch keine Codes: legen Sie sie in Einstellungen › Codes an.</translation>
    </message>
    <message>
        <source>Story</source>
        <translation>Geschichte</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Versuchsperson</translation>
    </message>
    <message>
        <source>A pattern, not one code: type the code itself.</source>
        <translation>Ein Muster, kein einzelner Code: tippen Sie den Code selbst.</translation>
    </message>
    <message>
        <source> (Alt+%1)</source>
        <translation> (Alt+%1)</translation>
    </message>
    <message>
        <source>Insert %1 at the cursor%2</source>
        <translation>%1 an der Schreibmarke einfügen%2</translation>
    </message>
</context>
<context>
    <name>CompanionFile</name>
    <message>
        <source>%1 is a link, and it is not followed</source>
        <translation>%1 ist ein Link, und ihm wird nicht gefolgt</translation>
    </message>
    <message>
        <source>%1 is no regular file</source>
        <translation>%1 ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>%1 cannot be made (%2)</source>
        <translation>%1 kann nicht angelegt werden (%2)</translation>
    </message>
    <message>
        <source>%1 cannot be written (%2)</source>
        <translation>%1 kann nicht geschrieben werden (%2)</translation>
    </message>
</context>
<context>
    <name>CompareScorersDialog</name>
    <message>
        <source>Compare scorers</source>
        <translation>Kodierer vergleichen</translation>
    </message>
    <message>
        <source>Scorer A:</source>
        <translation>Kodierer A:</translation>
    </message>
    <message>
        <source>the data files of the loaded subjects</source>
        <translation>die Datendateien der geladenen Versuchspersonen</translation>
    </message>
    <message>
        <source>Scorer B:</source>
        <translation>Kodierer B:</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Disagreements</source>
        <translation>Abweichungen</translation>
    </message>
    <message>
        <source>Double-click a disagreement to show scorer A&apos;s story in the main window.</source>
        <translation>Doppelklicken Sie auf eine Abweichung, um die Geschichte von Kodierer A im Hauptfenster zu zeigen.</translation>
    </message>
    <message>
        <source>Save Report…</source>
        <translation>Bericht speichern…</translation>
    </message>
    <message>
        <source>Choose the folder of scorer B&apos;s data files</source>
        <translation>Ordner mit den Datendateien von Kodierer B wählen</translation>
    </message>
    <message>
        <source>Disagreements (%1)</source>
        <translation>Abweichungen (%1)</translation>
    </message>
    <message>
        <source>Save agreement report</source>
        <translation>Übereinstimmungsbericht speichern</translation>
    </message>
    <message>
        <source>Tab-separated text (*.txt *.tsv)</source>
        <translation>Text mit Tabulatoren (*.txt *.tsv)</translation>
    </message>
    <message>
        <source>%1 is one of the compared data files.
Choose another file for the report.</source>
        <translation>%1 ist eine der verglichenen Datendateien.
Wählen Sie eine andere Datei für den Bericht.</translation>
    </message>
    <message>
        <source>Cannot write the report %1:
%2</source>
        <translation>Der Bericht %1 kann nicht geschrieben werden:
%2</translation>
    </message>
    <message>
        <source>Scorer B is the expert: judge scorer A against the training criterion</source>
        <translation>Kodierer B ist der Experte: Kodierer A am Trainingskriterium messen</translation>
    </message>
    <message>
        <source>Training criterion:</source>
        <translation>Trainingskriterium:</translation>
    </message>
    <message>
        <source>Scorer A&apos;s response (the codes that differ are marked):</source>
        <translation>Antwort von Kodierer A (abweichende Codes sind markiert):</translation>
    </message>
    <message>
        <source>Scorer B&apos;s response:</source>
        <translation>Antwort von Kodierer B:</translation>
    </message>
    <message>
        <source>Take A</source>
        <translation>A übernehmen</translation>
    </message>
    <message>
        <source>Take B</source>
        <translation>B übernehmen</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Bearbeiten…</translation>
    </message>
    <message>
        <source>The consensus copy takes the chosen response of each story, scorer A&apos;s until you choose another.</source>
        <translation>Die Konsenskopie übernimmt für jede Geschichte die gewählte Antwort, die von Kodierer A, bis Sie eine andere wählen.</translation>
    </message>
    <message>
        <source>Write consensus…</source>
        <translation>Konsens schreiben…</translation>
    </message>
    <message>
        <source>Choose a folder for the consensus copy</source>
        <translation>Ordner für die Konsenskopie wählen</translation>
    </message>
    <message>
        <source>%1 already holds %2.
Replace them with the consensus copy?</source>
        <translation>%1 enthält bereits %2.
Durch die Konsenskopie ersetzen?</translation>
    </message>
    <message>
        <source>The consensus copy was not written:
%1</source>
        <translation>Die Konsenskopie wurde nicht geschrieben:
%1</translation>
    </message>
    <message numerus="yes">
        <source>The consensus copy of %n data file(s) is in %1.</source>
        <translation>
            <numerusform>Die Konsenskopie von %n Datendatei liegt in %1.</numerusform>
            <numerusform>Die Konsenskopie von %n Datendateien liegt in %1.</numerusform>
        </translation>
    </message>
    <message>
        <source> Nothing was compared.</source>
        <translation> Es wurde nichts verglichen.</translation>
    </message>
</context>
<context>
    <name>ConsensusCopy</name>
    <message>
        <source>%1 is no folder.</source>
        <translation>%1 ist kein Ordner.</translation>
    </message>
    <message>
        <source>%1 holds data files of scorer A or B. Choose a folder of its own for the consensus copy.</source>
        <translation>%1 enthält Datendateien von Kodierer A oder B. Wählen Sie für die Konsenskopie einen eigenen Ordner.</translation>
    </message>
    <message>
        <source>%1 is a link or one of the compared data files. Choose a folder of its own for the consensus copy.</source>
        <translation>%1 ist eine Verknüpfung oder eine der verglichenen Datendateien. Wählen Sie für die Konsenskopie einen eigenen Ordner.</translation>
    </message>
    <message>
        <source>Cannot make the folder %1.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Cannot make a temporary folder: %1</source>
        <translation>Kein temporärer Ordner möglich: %1</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot make the copy of %1: %2</source>
        <translation>Die Kopie von %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1 again: %2</source>
        <translation>%1 kann nicht erneut gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 changed since the comparison. Compare the scorers again.</source>
        <translation>%1 wurde seit dem Vergleich geändert. Vergleichen Sie die Kodierer erneut.</translation>
    </message>
    <message>
        <source>Cannot make the consensus copy of %1: %2</source>
        <translation>Die Konsenskopie von %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Cannot read the copy of %1: %2</source>
        <translation>Die Kopie von %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>A compared data file is named %1, as the consensus copy&apos;s description is. Rename the data file first.</source>
        <translation>Eine der verglichenen Datendateien heißt %1, wie die Beschreibung der Konsenskopie. Benennen Sie die Datendatei zuerst um.</translation>
    </message>
</context>
<context>
    <name>ConsensusEditDialog</name>
    <message>
        <source>Edit the consensus response</source>
        <translation>Konsensantwort bearbeiten</translation>
    </message>
    <message>
        <source>The response both scorers agree on, codes included:</source>
        <translation>Die Antwort, auf die sich beide Kodierer einigen, samt Codes:</translation>
    </message>
</context>
<context>
    <name>CountTable</name>
    <message>
        <source>1 later story that shares a trialcode with an earlier story of its subject is left out of the count table, which counts the first story of each trialcode. The scores export counts every story.</source>
        <translation>1 spätere Geschichte, die einen Trialcode mit einer früheren Geschichte ihrer Versuchsperson teilt, fehlt in der Zähltabelle, die von jedem Trialcode die erste Geschichte zählt. Der Export der Scores zählt jede Geschichte.</translation>
    </message>
    <message>
        <source>%1 later stories that share a trialcode with an earlier story of their subject are left out of the count table, which counts the first story of each trialcode. The scores export counts every story.</source>
        <translation>%1 spätere Geschichten, die einen Trialcode mit einer früheren Geschichte ihrer Versuchsperson teilen, fehlen in der Zähltabelle, die von jedem Trialcode die erste Geschichte zählt. Der Export der Scores zählt jede Geschichte.</translation>
    </message>
</context>
<context>
    <name>DatParser</name>
    <message>
        <source>This file is already loaded.</source>
        <translation>Diese Datei ist bereits geladen.</translation>
    </message>
    <message>
        <source>No such file.</source>
        <translation>Diese Datei gibt es nicht.</translation>
    </message>
    <message>
        <source>This is a folder, not a data file.</source>
        <translation>Das ist ein Ordner, keine Datendatei.</translation>
    </message>
    <message>
        <source>The file cannot be read, or it is empty.</source>
        <translation>Die Datei kann nicht gelesen werden oder ist leer.</translation>
    </message>
    <message>
        <source>Subjects of this file have the same names as those of a loaded file in another folder; rename one of the files to load both.</source>
        <translation>Versuchspersonen dieser Datei tragen dieselben Namen wie die einer geladenen Datei in einem anderen Ordner; benennen Sie eine der Dateien um, um beide zu laden.</translation>
    </message>
    <message>
        <source>Table not consistet. (Tabs/Newlines messed up?)</source>
        <translation>Tabelle nicht einheitlich. (Tabulatoren/Zeilenumbrüche durcheinander?)</translation>
    </message>
    <message>
        <source>Not enough data in file (only a header?)</source>
        <translation>Zu wenige Daten in der Datei (nur eine Kopfzeile?)</translation>
    </message>
    <message>
        <source>The file&apos;s name is not UTF-8 text, and this program can only open files whose names are; rename it (for example with convmv) to load it.</source>
        <translation>Der Name der Datei ist kein UTF-8-Text, und dieses Programm kann nur Dateien öffnen, deren Namen es sind; benennen Sie sie um (zum Beispiel mit convmv), um sie zu laden.</translation>
    </message>
</context>
<context>
    <name>DataFile</name>
    <message>
        <source>%1 has more than one name (hard links), so it is written in place, with a copy kept until each write is done.</source>
        <translation>%1 hat mehr als einen Namen (harte Links) und wird daher an Ort und Stelle geschrieben; bis jedes Schreiben fertig ist, wird eine Kopie aufbewahrt.</translation>
    </message>
    <message>
        <source>%1 has an owner, group, mode or attributes that a new file of this program cannot have, so it is written in place, with a copy kept until each write is done.</source>
        <translation>%1 hat einen Eigentümer, eine Gruppe, Zugriffsrechte oder Attribute, die eine neue Datei dieses Programms nicht haben kann, und wird daher an Ort und Stelle geschrieben; bis jedes Schreiben fertig ist, wird eine Kopie aufbewahrt.</translation>
    </message>
    <message>
        <source>The subject&apos;s rows no longer match the rows of its data file.</source>
        <translation>Die Zeilen der Versuchsperson passen nicht mehr zu den Zeilen ihrer Datendatei.</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>Die Datei gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>A folder has taken the file&apos;s place.</source>
        <translation>An der Stelle der Datei steht jetzt ein Ordner.</translation>
    </message>
    <message>
        <source>The file is not writable.</source>
        <translation>Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The file was changed on disk by another program since it was last read or written, so it was not overwritten.</source>
        <translation>Die Datei wurde seit dem letzten Lesen oder Schreiben von einem anderen Programm geändert; sie wurde daher nicht überschrieben.</translation>
    </message>
    <message>
        <source>Another program has been saving the file for several seconds, so it was not overwritten.</source>
        <translation>Ein anderes Programm speichert die Datei schon seit einigen Sekunden; sie wurde daher nicht überschrieben.</translation>
    </message>
    <message>
        <source>Writing the file failed: %1</source>
        <translation>Das Schreiben der Datei ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Written in its %1 encoding, the file would be read back as %2 and show other text, so it was not overwritten.</source>
        <translation>In ihrer Zeichenkodierung %1 geschrieben, würde die Datei als %2 gelesen und einen anderen Text zeigen; sie wurde daher nicht überschrieben.</translation>
    </message>
    <message>
        <source>no space left on the disk</source>
        <translation>kein Platz mehr auf dem Datenträger</translation>
    </message>
</context>
<context>
    <name>DataFileReader</name>
    <message>
        <source>%1 (%2 bytes)</source>
        <translation>%1 (%2 Byte)</translation>
    </message>
    <message>
        <source>This is no regular file (it is a device, a pipe or a socket), so it was not read.</source>
        <translation>Das ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein Socket); sie wurde daher nicht gelesen.</translation>
    </message>
    <message>
        <source>The file is %1 large; loading it would take more memory than is free (%2), so it was not read.</source>
        <translation>Die Datei ist %1 groß; sie zu laden bräuchte mehr Speicher, als frei ist (%2), daher wurde sie nicht gelesen.</translation>
    </message>
    <message>
        <source>The file changed its size while it was read (another program may still be writing it), so it was not loaded.</source>
        <translation>Die Datei hat beim Lesen ihre Größe geändert (vielleicht schreibt ein anderes Programm noch daran); sie wurde daher nicht geladen.</translation>
    </message>
</context>
<context>
    <name>DataModel</name>
    <message>
        <source>Subject: %1</source>
        <translation>Versuchsperson: %1</translation>
    </message>
    <message>
        <source>%1 responses</source>
        <translation>%1 Antworten</translation>
    </message>
    <message>
        <source>The participant&apos;s words of a story differ from the original (Edit › Story history… shows the changes).</source>
        <translation>Die Wörter der Versuchsperson in einer Geschichte weichen vom Original ab (Bearbeiten › Verlauf der Geschichte… zeigt die Änderungen).</translation>
    </message>
</context>
<context>
    <name>DataView</name>
    <message>
        <source>Show File Explorer/Finder</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Open File(s)</source>
        <translation>Datei(en) öffnen</translation>
    </message>
    <message>
        <source>Move File(s) to Trash</source>
        <translation>Datei(en) in den Papierkorb</translation>
    </message>
    <message>
        <source>Delete File(s) permamently</source>
        <translation>Datei(en) endgültig löschen</translation>
    </message>
    <message>
        <source>Set &quot;scored&quot;</source>
        <translation>Als „kodiert“ markieren</translation>
    </message>
    <message>
        <source>Set &quot;unscored&quot;</source>
        <translation>Als „nicht kodiert“ markieren</translation>
    </message>
    <message>
        <source>Clear all notes</source>
        <translation>Alle Notizen löschen</translation>
    </message>
    <message>
        <source>Do you really want to permanently delete the notes for the selected files?</source>
        <translation>Wollen Sie die Notizen der gewählten Dateien wirklich endgültig löschen?</translation>
    </message>
    <message>
        <source>The following files are not writable:

</source>
        <translation>Die folgenden Dateien sind schreibgeschützt:

</translation>
    </message>
    <message>
        <source>

Editing will not work for those files!</source>
        <translation>

In diesen Dateien kann nicht bearbeitet werden!</translation>
    </message>
    <message>
        <source>The following files contain error and will note be loaded:

</source>
        <translation>Die folgenden Dateien enthalten Fehler und werden nicht geladen:

</translation>
    </message>
</context>
<context>
    <name>DataViewDelegate</name>
    <message>
        <source>Make sure to work on a COPY of your data.
 All files are saved the second you edit them.</source>
        <translation>Arbeiten Sie unbedingt mit einer KOPIE Ihrer Daten.
 Jede Datei wird gespeichert, sobald Sie sie bearbeiten.</translation>
    </message>
    <message>
        <source>Drop inquisit output files here.</source>
        <translation>Legen Sie hier Inquisit-Ausgabedateien ab.</translation>
    </message>
</context>
<context>
    <name>DisagreementModel</name>
    <message>
        <source>%1 #%2</source>
        <translation>%1 #%2</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Versuchsperson</translation>
    </message>
    <message>
        <source>Story</source>
        <translation>Geschichte</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Count A</source>
        <translation>Anzahl A</translation>
    </message>
    <message>
        <source>Count B</source>
        <translation>Anzahl B</translation>
    </message>
    <message>
        <source>Response A</source>
        <translation>Antwort A</translation>
    </message>
    <message>
        <source>Response B</source>
        <translation>Antwort B</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>edited</source>
        <translation>bearbeitet</translation>
    </message>
    <message>
        <source>Consensus</source>
        <translation>Konsens</translation>
    </message>
</context>
<context>
    <name>ExportTarget</name>
    <message>
        <source>%1 is a symbolic link; an export never writes through one.</source>
        <translation>%1 ist ein symbolischer Link; ein Export schreibt nie durch einen Link.</translation>
    </message>
    <message>
        <source>%1 is one of the data files; an export never writes over one.</source>
        <translation>%1 ist eine der Datendateien; ein Export überschreibt nie eine Datendatei.</translation>
    </message>
    <message>
        <source>%1 is no regular file (it is a device, a pipe or a socket), so nothing was written into it.</source>
        <translation>%1 ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein Socket), daher wurde nichts hineingeschrieben.</translation>
    </message>
</context>
<context>
    <name>FileDeleter</name>
    <message>
        <source>The files cannot be restored once they are deleted. Delete them for good now?</source>
        <translation>Gelöschte Dateien können nicht wiederhergestellt werden. Jetzt endgültig löschen?</translation>
    </message>
    <message>
        <source>These files could not be moved to the trash:

</source>
        <translation>Diese Dateien konnten nicht in den Papierkorb verschoben werden:

</translation>
    </message>
    <message>
        <source>

Delete them for good instead? They cannot be restored then.</source>
        <translation>

Stattdessen endgültig löschen? Sie können dann nicht wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>no trash folder could be found; the file is now %1</source>
        <translation>kein Papierkorb gefunden; die Datei liegt jetzt in %1</translation>
    </message>
    <message>
        <source>no trash folder could be found</source>
        <translation>kein Papierkorb gefunden</translation>
    </message>
    <message>
        <source>Do you really want to move the selected files to the trash?</source>
        <translation>Wollen Sie die gewählten Dateien wirklich in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <source>Do you really want to permantly delete the selected files?</source>
        <translation>Wollen Sie die gewählten Dateien wirklich endgültig löschen?</translation>
    </message>
    <message numerus="yes">
        <source> (%n more subject(s) in this file, not selected, would go too: %1)</source>
        <translation>
            <numerusform> (%n weitere, nicht gewählte Versuchsperson in dieser Datei ginge mit: %1)</numerusform>
            <numerusform> (%n weitere, nicht gewählte Versuchspersonen in dieser Datei gingen mit: %1)</numerusform>
        </translation>
    </message>
    <message>
        <source>The following files could not be deleted:

</source>
        <translation>Die folgenden Dateien konnten nicht gelöscht werden:

</translation>
    </message>
</context>
<context>
    <name>FileEncoding</name>
    <message>
        <source>The character &quot;%1&quot; (U+%2) cannot be stored in this file&apos;s %3 encoding.</source>
        <translation>Das Zeichen „%1“ (U+%2) kann in der Zeichenkodierung %3 dieser Datei nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>FileSetLoader</name>
    <message>
        <source>This is no file on this computer; only local files can be loaded.</source>
        <translation>Das ist keine Datei auf diesem Computer; nur lokale Dateien können geladen werden.</translation>
    </message>
</context>
<context>
    <name>HistoryStatus</name>
    <message>
        <source>History is off for %1: %2</source>
        <translation>Der Verlauf ist aus für %1: %2</translation>
    </message>
    <message>
        <source>The history of %1 is kept in %2</source>
        <translation>Der Verlauf von %1 wird in %2 geführt</translation>
    </message>
    <message>
        <source>The history of %1 was damaged; it was set aside as %2 and a new one started.</source>
        <translation>Der Verlauf von %1 war beschädigt; er wurde als %2 beiseitegelegt und ein neuer begonnen.</translation>
    </message>
    <message>
        <source>The history of %1 was an empty file (%2), which held nothing; a new one was started in it.</source>
        <translation>Der Verlauf von %1 war eine leere Datei (%2), die nichts enthielt; darin wurde ein neuer begonnen.</translation>
    </message>
    <message>
        <source>The history of %1 was written for another file of that name: its stories do not match. It was set aside as %2 and a new one started.</source>
        <translation>Der Verlauf von %1 wurde für eine andere Datei dieses Namens geführt: seine Geschichten passen nicht. Er wurde als %2 beiseitegelegt und ein neuer begonnen.</translation>
    </message>
    <message>
        <source>The history of %1 was written for another file of that name: its stories do not match. Nothing of %2 applies to this file; the first change sets it aside and starts a new one.</source>
        <translation>Der Verlauf von %1 wurde für eine andere Datei dieses Namens geführt: seine Geschichten passen nicht. Nichts aus %2 gilt für diese Datei; die erste Änderung legt ihn beiseite und beginnt einen neuen.</translation>
    </message>
    <message>
        <source>The history of %1 was written for another file of that name: its stories do not match. Nothing of %2 applies to this file, and it is left as it is.</source>
        <translation>Der Verlauf von %1 wurde für eine andere Datei dieses Namens geführt: seine Geschichten passen nicht. Nichts aus %2 gilt für diese Datei, und er bleibt, wie er ist.</translation>
    </message>
    <message>
        <source>The history of %1 is kept in %2: %3</source>
        <translation>Der Verlauf von %1 wird in %2 geführt: %3</translation>
    </message>
</context>
<context>
    <name>InPlaceCopy</name>
    <message>
        <source>The file has to be written in place, and no copy of it could be kept in %1 first, so it was not written.</source>
        <translation>Die Datei muss an Ort und Stelle geschrieben werden, und vorher konnte keine Kopie von ihr in %1 angelegt werden; sie wurde daher nicht geschrieben.</translation>
    </message>
    <message>
        <source>%1 was left half-written by a save that was cut off, and its copy from before could not be put back; the copy is kept as %2.</source>
        <translation>%1 blieb nach einem abgebrochenen Speichern halb geschrieben zurück, und die Kopie von vorher konnte nicht zurückgelegt werden; die Kopie bleibt als %2 erhalten.</translation>
    </message>
    <message>
        <source>%1 was left half-written by a save that was cut off; its version from before that save was put back from the copy kept for it.</source>
        <translation>%1 blieb nach einem abgebrochenen Speichern halb geschrieben zurück; der Stand vor diesem Speichern wurde aus der dafür aufbewahrten Kopie wiederhergestellt.</translation>
    </message>
    <message>
        <source>%1 changed since a save that wrote it in place, so it was left as it is; the copy from before that save could not be set aside and stays as %2.</source>
        <translation>%1 wurde seit einem Speichern, das sie an Ort und Stelle schrieb, geändert und blieb daher, wie sie ist; die Kopie von vor diesem Speichern konnte nicht beiseitegelegt werden und bleibt als %2 erhalten.</translation>
    </message>
    <message>
        <source>%1 changed since a save that wrote it in place, so it was left as it is; the copy from before that save, which should have gone once the save ended, is kept as %2.</source>
        <translation>%1 wurde seit einem Speichern, das sie an Ort und Stelle schrieb, geändert und blieb daher, wie sie ist; die Kopie von vor diesem Speichern, die nach seinem Ende hätte verschwinden sollen, bleibt als %2 erhalten.</translation>
    </message>
    <message>
        <source>The file has to be written in place, and the copy kept in %1 by an earlier save that was cut off is still needed, so it was not written. Open the file again to have that copy put back or set aside.</source>
        <translation>Die Datei muss an Ort und Stelle geschrieben werden, und die Kopie, die ein früheres, abgebrochenes Speichern in %1 angelegt hat, wird noch gebraucht; die Datei wurde daher nicht geschrieben. Öffnen Sie die Datei erneut, damit diese Kopie zurückgeschrieben oder beiseitegelegt wird.</translation>
    </message>
</context>
<context>
    <name>JournalLocation</name>
    <message>
        <source>its folder is on a network drive (%1), where the journal cannot be shared safely.</source>
        <translation>ihr Ordner liegt auf einem Netzlaufwerk (%1), wo das Protokoll nicht sicher geteilt werden kann.</translation>
    </message>
    <message>
        <source>The journal beside it, %1, made by an earlier version, is left as it is.</source>
        <translation>Das Protokoll neben ihr, %1, von einer früheren Version angelegt, bleibt, wie es ist.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Subjects</source>
        <translation>Versuchspersonen</translation>
    </message>
    <message>
        <source>type subject id, filename or response or note content</source>
        <translation>Versuchsperson, Dateiname oder Text aus Antwort oder Notiz eingeben</translation>
    </message>
    <message>
        <source>Jump to next note</source>
        <translation>Zur nächsten Notiz</translation>
    </message>
    <message>
        <source>Jump to previous note</source>
        <translation>Zur vorigen Notiz</translation>
    </message>
    <message>
        <source>Jump to next unseen response</source>
        <translation>Zur nächsten ungesehenen Antwort</translation>
    </message>
    <message>
        <source>Jump to previous unseen response</source>
        <translation>Zur vorigen ungesehenen Antwort</translation>
    </message>
    <message>
        <source>Change Settings</source>
        <translation>Einstellungen ändern</translation>
    </message>
    <message>
        <source>Coding</source>
        <translation>Kodieren</translation>
    </message>
    <message>
        <source>Stories:</source>
        <translation>Geschichten:</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>&lt;b&gt;Words:&lt;/b&gt;</source>
        <translation>&lt;b&gt;Wörter:&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&amp;Response:</source>
        <translation>&amp;Antwort:</translation>
    </message>
    <message>
        <source>&amp;Notes:</source>
        <translation>&amp;Notizen:</translation>
    </message>
    <message>
        <source>Export/Import</source>
        <translation>Export/Import</translation>
    </message>
    <message>
        <source>Export or Import Responses using the Clipboard</source>
        <translation>Antworten über die Zwischenablage exportieren oder importieren</translation>
    </message>
    <message>
        <source>Copy ALL subjects to clipboard</source>
        <translation>ALLE Versuchspersonen in die Zwischenablage</translation>
    </message>
    <message>
        <source>Copy selected subjects to clipboard</source>
        <translation>Gewählte Versuchspersonen in die Zwischenablage</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;After copying you can paste the text into any text editor for tasks like spell-checking and such. Use the &amp;quot;Paste from clipboard&amp;quot; button to paste it back and to apply the changes you have made to your data.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Please take care not to break the formatting (i.e. don&apos;t insert new lines, don&apos;t touch the headers). When pasting data, it will be checked and you will be notified of problems.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Nach dem Kopieren können Sie den Text in einen beliebigen Texteditor einfügen, etwa für die Rechtschreibprüfung. Mit der Schaltfläche &amp;quot;Aus der Zwischenablage einfügen&amp;quot; fügen Sie ihn wieder ein und übernehmen Ihre Änderungen in die Daten.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Bitte zerstören Sie das Format nicht (keine neuen Zeilen einfügen, die Kopfzeilen nicht ändern). Beim Einfügen werden die Daten geprüft, und Sie erfahren von Problemen.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Paste subjects from clipboard</source>
        <translation>Versuchspersonen aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>Export Responses to separate Files</source>
        <translation>Antworten in einzelne Dateien exportieren</translation>
    </message>
    <message>
        <source>Export ALL Subjects to *.txt files</source>
        <translation>ALLE Versuchspersonen in *.txt-Dateien exportieren</translation>
    </message>
    <message>
        <source>Export selected Subjects to *.txt files</source>
        <translation>Gewählte Versuchspersonen in *.txt-Dateien exportieren</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Batch export for responses. You can change the file name pattern in the settings.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Any existing files will be overwritten if necessary!&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Stapelexport der Antworten. Das Muster der Dateinamen können Sie in den Einstellungen ändern.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; color:#ff0000;&quot;&gt;Vorhandene Dateien werden wenn nötig überschrieben!&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Export Table</source>
        <translation>Tabelle exportieren</translation>
    </message>
    <message>
        <source>Export ALL Subjects to *.dat file</source>
        <translation>ALLE Versuchspersonen in eine *.dat-Datei exportieren</translation>
    </message>
    <message>
        <source>Export selected Subjects to *.dat file</source>
        <translation>Gewählte Versuchspersonen in eine *.dat-Datei exportieren</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Exports the code- and wordcounts for stories to a TAB/NEWLINE separated *.dat or *.txt file.&lt;/p&gt;&lt;p&gt;The codes and keywords to be counted can be edited in the settings menu.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Exportiert die Code- und Wortzahlen der Geschichten in eine durch TAB/Zeilenumbruch getrennte *.dat- oder *.txt-Datei.&lt;/p&gt;&lt;p&gt;Die zu zählenden Codes und Wörter lassen sich in den Einstellungen ändern.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Open data files…</source>
        <translation>&amp;Datendateien öffnen…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>User &amp;guide</source>
        <translation>&amp;Benutzerhandbuch</translation>
    </message>
    <message>
        <source>&amp;Try the sample data</source>
        <translation>Beispieldaten &amp;ausprobieren</translation>
    </message>
    <message>
        <source>&amp;About Quillmar</source>
        <translation>Über &amp;Quillmar</translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation>Über Q&amp;t</translation>
    </message>
    <message>
        <source>&amp;Compare scorers…</source>
        <translation>&amp;Kodierer vergleichen…</translation>
    </message>
    <message>
        <source>Subjects (%1):</source>
        <translation>Versuchspersonen (%1):</translation>
    </message>
    <message>
        <source>You are about to leave &lt;b&gt;subject %1&lt;/b&gt;.&lt;br&gt;Do you want to mark the subject as &quot;scored?&quot;</source>
        <translation>Sie verlassen gleich &lt;b&gt;Versuchsperson %1&lt;/b&gt;.&lt;br&gt;Wollen Sie die Versuchsperson als „kodiert“ markieren?</translation>
    </message>
    <message>
        <source>Mark as Scored [Enter]</source>
        <translation>Als kodiert markieren [Enter]</translation>
    </message>
    <message>
        <source>Do not Mark as Scored [ESC]</source>
        <translation>Nicht als kodiert markieren [ESC]</translation>
    </message>
    <message>
        <source>No more subsequent notes found!
Start searching from the top?</source>
        <translation>Keine weiteren Notizen gefunden!
Von oben neu suchen?</translation>
    </message>
    <message>
        <source>No more previous notes found!
Start searching from the bottom?</source>
        <translation>Keine vorigen Notizen gefunden!
Von unten neu suchen?</translation>
    </message>
    <message>
        <source>No more subsequent unseen responses found!
Start searching from the top?</source>
        <translation>Keine weiteren ungesehenen Antworten gefunden!
Von oben neu suchen?</translation>
    </message>
    <message>
        <source>No more previous unseen responses found!
Start searching from the bottom?</source>
        <translation>Keine vorigen ungesehenen Antworten gefunden!
Von unten neu suchen?</translation>
    </message>
    <message>
        <source>Open data files</source>
        <translation>Datendateien öffnen</translation>
    </message>
    <message>
        <source>Inquisit data files (*.dat *.iqdat *.txt)</source>
        <translation>Inquisit-Datendateien (*.dat *.iqdat *.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>These files of the last session were not opened again:

</source>
        <translation>Diese Dateien der letzten Sitzung wurden nicht wieder geöffnet:

</translation>
    </message>
    <message>
        <source>The story of subject %1 in %2 is no longer in the subject list.</source>
        <translation>Die Geschichte von Versuchsperson %1 in %2 ist nicht mehr in der Liste.</translation>
    </message>
    <message>
        <source>All data was copied to the clipboard.
Go paste it somewhere!</source>
        <translation>Alle Daten wurden in die Zwischenablage kopiert.
Fügen Sie sie irgendwo ein!</translation>
    </message>
    <message>
        <source>The selected data was copied to the clipboard.
Go paste it somewhere!</source>
        <translation>Die gewählten Daten wurden in die Zwischenablage kopiert.
Fügen Sie sie irgendwo ein!</translation>
    </message>
    <message>
        <source>Choose Directory</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Cannot write file: </source>
        <translation>Datei kann nicht geschrieben werden: </translation>
    </message>
    <message>
        <source>Choose output file</source>
        <translation>Zieldatei wählen</translation>
    </message>
    <message>
        <source>Cannot write file :(</source>
        <translation>Datei kann nicht geschrieben werden :(</translation>
    </message>
    <message>
        <source>The sample data is loaded already.</source>
        <translation>Die Beispieldaten sind bereits geladen.</translation>
    </message>
    <message>
        <source>The sample data could not be copied into a temporary folder.</source>
        <translation>Die Beispieldaten konnten nicht in einen temporären Ordner kopiert werden.</translation>
    </message>
    <message>
        <source>The sample data is coded with the codes %1.

Use these codes, their colours and group names in your settings? Your own codes are replaced.</source>
        <translation>Die Beispieldaten sind mit den Codes %1 kodiert.

Diese Codes, ihre Farben und Gruppennamen in Ihre Einstellungen übernehmen? Ihre eigenen Codes werden dabei ersetzt.</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Quillmar %1&lt;/h3&gt;&lt;p&gt;Scoring free-text responses from Inquisit data files.&lt;/p&gt;&lt;p&gt;Built with Qt %2, running with Qt %3.&lt;/p&gt;&lt;p&gt;Quillmar is free software under the MIT licence. Qt is used under the GNU Lesser General Public License version 3.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Quillmar %1&lt;/h3&gt;&lt;p&gt;Kodieren freier Textantworten aus Inquisit-Datendateien.&lt;/p&gt;&lt;p&gt;Erstellt mit Qt %2, läuft mit Qt %3.&lt;/p&gt;&lt;p&gt;Quillmar ist freie Software unter der MIT-Lizenz. Qt wird unter der GNU Lesser General Public License Version 3 verwendet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Subjects (%1 of %2):</source>
        <translation>Versuchspersonen (%1 von %2):</translation>
    </message>
    <message>
        <source>&amp;Subject</source>
        <translation>&amp;Versuchsperson</translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation>&amp;Einstellungen…</translation>
    </message>
    <message>
        <source>&amp;Next subject</source>
        <translation>&amp;Nächste Versuchsperson</translation>
    </message>
    <message>
        <source>&amp;Previous subject</source>
        <translation>V&amp;orige Versuchsperson</translation>
    </message>
    <message>
        <source>Next &amp;unscored subject</source>
        <translation>Nächste nicht &amp;kodierte Versuchsperson</translation>
    </message>
    <message>
        <source>&amp;Mark subject scored</source>
        <translation>Versuchsperson als kodiert &amp;markieren</translation>
    </message>
    <message>
        <source>&amp;Search subjects</source>
        <translation>Versuchspersonen &amp;suchen</translation>
    </message>
    <message>
        <source>%1 (sentence %2)</source>
        <translation>%1 (Satz %2)</translation>
    </message>
    <message>
        <source>Unknown codes: %1</source>
        <translation>Unbekannte Codes: %1</translation>
    </message>
    <message>
        <source>Group again in the sentence: %1</source>
        <translation>Gruppe erneut im Satz: %1</translation>
    </message>
    <message>
        <source>Group again in the next sentence: %1</source>
        <translation>Gruppe erneut im nächsten Satz: %1</translation>
    </message>
    <message>
        <source>%1 of %2 subjects scored</source>
        <translation>%1 von %2 Versuchspersonen kodiert</translation>
    </message>
    <message>
        <source>No other subject in the list is unscored.</source>
        <translation>Keine andere Versuchsperson in der Liste ist unkodiert.</translation>
    </message>
    <message>
        <source>Export Scores</source>
        <translation>Scores exportieren</translation>
    </message>
    <message>
        <source>Export scores…</source>
        <translation>Scores exportieren…</translation>
    </message>
    <message>
        <source>Scores for analysis in R or SPSS: every story counted, missing stories left empty, sums per subject corrected for story length. As CSV, TSV, Excel or SPSS file.</source>
        <translation>Scores für die Auswertung in R oder SPSS: jede Geschichte gezählt, fehlende Geschichten leer gelassen, Summen je Versuchsperson um die Länge der Geschichten bereinigt. Als CSV-, TSV-, Excel- oder SPSS-Datei.</translation>
    </message>
    <message>
        <source>Text files (*.txt *.tsv)</source>
        <translation>Textdateien (*.txt *.tsv)</translation>
    </message>
    <message>
        <source>There are no subjects to export. Drop data files on the subject list first.</source>
        <translation>Es gibt keine Versuchspersonen zum Exportieren. Legen Sie zuerst Datendateien auf der Liste der Versuchspersonen ab.</translation>
    </message>
    <message>
        <source>The scores were written, but note:</source>
        <translation>Die Scores wurden geschrieben, aber beachten Sie:</translation>
    </message>
    <message>
        <source>The scores were written to %1.</source>
        <translation>Die Scores wurden in %1 geschrieben.</translation>
    </message>
    <message>
        <source>Matching the codes of this story took too long and stopped after %1 s: its codes are not all marked, checked or counted. The code syntax or the codes in the settings may repeat within a repetition or refer back.</source>
        <translation>Die Suche nach den Codes dieser Geschichte dauerte zu lange und wurde nach %1 s abgebrochen: ihre Codes sind nicht alle markiert, geprüft oder gezählt. Die Code-Syntax oder die Codes in den Einstellungen wiederholen womöglich innerhalb einer Wiederholung oder verweisen zurück.</translation>
    </message>
    <message>
        <source>Participant&apos;s words changed</source>
        <translation>Wörter der Versuchsperson geändert</translation>
    </message>
    <message>
        <source>Show changes…</source>
        <translation>Änderungen zeigen…</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Story &amp;history…</source>
        <translation>&amp;Verlauf der Geschichte…</translation>
    </message>
    <message>
        <source>&amp;Allow editing the participant&apos;s text</source>
        <translation>Bearbeiten des Texts der Versuchsperson &amp;erlauben</translation>
    </message>
    <message>
        <source>The participant&apos;s words differ from the original (Edit › Story history… shows the changes).</source>
        <translation>Die Wörter der Versuchsperson weichen vom Original ab (Bearbeiten › Verlauf der Geschichte… zeigt die Änderungen).</translation>
    </message>
    <message>
        <source>%1 of %2 (subject %3)</source>
        <translation>%1 von %2 (Versuchsperson %3)</translation>
    </message>
    <message>
        <source>, previous session</source>
        <translation>, vorige Sitzung</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>%1 &amp;rückgängig machen</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>%1 &amp;wiederholen</translation>
    </message>
    <message>
        <source>The story %1 of subject %2 in %3 is no longer in the subject list.</source>
        <translation>Die Geschichte %1 der Versuchsperson %2 in %3 ist nicht mehr in der Liste der Versuchspersonen.</translation>
    </message>
    <message>
        <source>Story %1 (%2) of subject %3 in %4</source>
        <translation>Geschichte %1 (%2) der Versuchsperson %3 in %4</translation>
    </message>
    <message>
        <source>The participant&apos;s words could not be compared with the original: matching the codes took longer than %1 s.</source>
        <translation>Die Wörter der Versuchsperson konnten nicht mit dem Original verglichen werden: das Suchen der Codes dauerte länger als %1 s.</translation>
    </message>
    <message>
        <source>The participant&apos;s text could not be checked: matching the codes took longer than %1 s. The edit was kept.</source>
        <translation>Der Text der Versuchsperson konnte nicht geprüft werden: das Suchen der Codes dauerte länger als %1 s. Die Änderung wurde behalten.</translation>
    </message>
    <message>
        <source>The participant&apos;s text is protected: that edit would change the participant&apos;s words and was undone. Edit › Allow editing the participant&apos;s text (Ctrl+Shift+E) lifts this for the story.</source>
        <translation>Der Text der Versuchsperson ist geschützt: diese Änderung hätte die Wörter der Versuchsperson verändert und wurde zurückgenommen. Bearbeiten › Bearbeiten des Texts der Versuchsperson erlauben (Ctrl+Shift+E) hebt das für die Geschichte auf.</translation>
    </message>
    <message>
        <source> No table was written.</source>
        <translation> Es wurde keine Tabelle geschrieben.</translation>
    </message>
    <message>
        <source>The codes of the other stories of this subject are not counted: %1</source>
        <translation>Die Codes der anderen Geschichten dieser Versuchsperson sind nicht gezählt: %1</translation>
    </message>
    <message>
        <source>Stories you changed could not be saved into these data files:</source>
        <translation>Geschichten, die Sie geändert haben, konnten nicht in diese Datendateien gespeichert werden:</translation>
    </message>
    <message>
        <source>Keep Trying leaves the window open and saves them again; your text stays in the window and is written with the next save that works. Copy Unsaved Stories puts them on the clipboard as text, to paste somewhere safe, and leaves the window open. Quit Anyway loses them.</source>
        <translation>Weiter versuchen lässt das Fenster offen und speichert sie erneut; Ihr Text bleibt im Fenster und wird mit der nächsten Speicherung geschrieben, die gelingt. Ungespeicherte kopieren legt sie als Text in die Zwischenablage, damit Sie sie an einem sicheren Ort einfügen, und lässt das Fenster offen. Trotzdem beenden verwirft sie.</translation>
    </message>
    <message>
        <source>Keep Trying</source>
        <translation>Weiter versuchen</translation>
    </message>
    <message>
        <source>Copy Unsaved Stories</source>
        <translation>Ungespeicherte kopieren</translation>
    </message>
    <message>
        <source>Quit Anyway</source>
        <translation>Trotzdem beenden</translation>
    </message>
    <message>
        <source>The unsaved stories are on the clipboard: paste them somewhere safe before you quit.</source>
        <translation>Die ungespeicherten Geschichten sind in der Zwischenablage: Fügen Sie sie an einem sicheren Ort ein, bevor Sie beenden.</translation>
    </message>
    <message>
        <source>The %1 of story %2 of subject %3 in %4</source>
        <translation>Das Feld %1 der Geschichte %2 der Versuchsperson %3 in %4</translation>
    </message>
    <message>
        <source>%1 was changed since, by another program or another Quillmar. Undo would overwrite that change, so nothing was changed.</source>
        <translation>%1 wurde seitdem geändert, von einem anderen Programm oder einem anderen Quillmar. Rückgängig würde diese Änderung überschreiben, daher wurde nichts geändert.</translation>
    </message>
    <message>
        <source>%1 was changed since, by another program or another Quillmar. Redo would overwrite that change, so nothing was changed.</source>
        <translation>%1 wurde seitdem geändert, von einem anderen Programm oder einem anderen Quillmar. Wiederholen würde diese Änderung überschreiben, daher wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The story history shows every version and can restore any of them.</source>
        <translation>Der Verlauf der Geschichte zeigt jede Fassung und kann jede davon wiederherstellen.</translation>
    </message>
    <message>
        <source>About Quillmar</source>
        <translation>Über Quillmar</translation>
    </message>
    <message>
        <source>Story history…</source>
        <translation>Verlauf der Geschichte…</translation>
    </message>
</context>
<context>
    <name>MatchRun</name>
    <message>
        <source>A code syntax, code, word or row filter that repeats within a repetition or refers back can take that long.</source>
        <translation>Eine Code-Syntax, ein Code, ein Wort oder ein Zeilenfilter, der innerhalb einer Wiederholung wiederholt oder zurückverweist, kann so lange brauchen.</translation>
    </message>
    <message>
        <source>Matching story %1 (%2) of subject %3 in %4 took longer than %5 s and was stopped.</source>
        <translation>Die Suche in Geschichte %1 (%2) der Versuchsperson %3 in %4 dauerte länger als %5 s und wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Matching story %1 (%2) of subject %3 in %4 took longer than %5 s and was stopped at the pattern &quot;%6&quot;.</source>
        <translation>Die Suche in Geschichte %1 (%2) der Versuchsperson %3 in %4 dauerte länger als %5 s und wurde beim Muster „%6“ abgebrochen.</translation>
    </message>
    <message>
        <source>Finding the stories of subject %1 in %2 took longer than %3 s and was stopped at the row filter &quot;%4&quot;.</source>
        <translation>Das Finden der Geschichten der Versuchsperson %1 in %2 dauerte länger als %3 s und wurde beim Zeilenfilter „%4“ abgebrochen.</translation>
    </message>
</context>
<context>
    <name>RecentFilesMenu</name>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>The file %1 no longer exists. It was taken off the list of recent files.</source>
        <translation>Die Datei %1 gibt es nicht mehr. Sie wurde aus der Liste der zuletzt geöffneten Dateien genommen.</translation>
    </message>
</context>
<context>
    <name>SavScoreWriter</name>
    <message>
        <source>SPSS file: %1</source>
        <translation>SPSS-Datei: %1</translation>
    </message>
</context>
<context>
    <name>SaveStatusLabel</name>
    <message>
        <source>Not saved: %1: %2</source>
        <translation>Nicht gespeichert: %1: %2</translation>
    </message>
    <message numerus="yes">
        <source> (and %n more file(s))</source>
        <translation>
            <numerusform> (und %n weitere Datei)</numerusform>
            <numerusform> (und %n weitere Dateien)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ScoreFileFormats</name>
    <message>
        <source>Comma-separated values (*.csv)</source>
        <translation>Kommagetrennte Werte (*.csv)</translation>
    </message>
    <message>
        <source>Tab-separated values (*.tsv)</source>
        <translation>Tabulatorgetrennte Werte (*.tsv)</translation>
    </message>
    <message>
        <source>Excel workbook (*.xlsx)</source>
        <translation>Excel-Arbeitsmappe (*.xlsx)</translation>
    </message>
    <message>
        <source>SPSS data (*.sav)</source>
        <translation>SPSS-Daten (*.sav)</translation>
    </message>
</context>
<context>
    <name>ScoreFileWriter</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>ScoreTableBuilder</name>
    <message>
        <source>The residual columns are empty: the regression on word count needs at least 3 subjects with stories.</source>
        <translation>Die Residuenspalten sind leer: die Regression auf die Wortzahl braucht mindestens 3 Versuchspersonen mit Geschichten.</translation>
    </message>
    <message>
        <source>The residual columns are empty: every subject has the same word count, so there is no regression on it.</source>
        <translation>Die Residuenspalten sind leer: alle Versuchspersonen haben dieselbe Wortzahl, daher gibt es keine Regression darauf.</translation>
    </message>
    <message>
        <source>The residuals rest on %1 subjects only: below about 30 subjects the regression on word count is unstable.</source>
        <translation>Die Residuen beruhen auf nur %1 Versuchspersonen: unter etwa 30 Versuchspersonen ist die Regression auf die Wortzahl instabil.</translation>
    </message>
    <message>
        <source>The robust regression of %1 had not settled after 20 rounds; its residuals are those of the last round.</source>
        <translation>Die robuste Regression von %1 hatte sich nach 20 Runden nicht eingependelt; ihre Residuen sind die der letzten Runde.</translation>
    </message>
    <message>
        <source>Stories with codes against the scoring rule &quot;%1&quot;: %2, with %3 such codes. The code columns and the _codes columns count them; the _sum columns and the sentence rows do not. check-codes lists them.</source>
        <translation>Geschichten mit Codes gegen die Bewertungsregel &quot;%1&quot;: %2, mit %3 solchen Codes. Die Code-Spalten und die _codes-Spalten zählen sie mit, die _sum-Spalten und die Satzzeilen nicht. check-codes listet sie auf.</translation>
    </message>
    <message>
        <source>The _sum columns and the sentence rows score no code: %1</source>
        <translation>Die _sum-Spalten und die Satzzeilen werten keinen Code: %1</translation>
    </message>
</context>
<context>
    <name>ScorerAgreement</name>
    <message>
        <source>no story was compared: the file names on side A and side B do not match</source>
        <translation>keine Geschichte wurde verglichen: die Dateinamen auf Seite A und Seite B passen nicht zueinander</translation>
    </message>
    <message>
        <source>no story was compared: the trialcodes of the subjects on side A and side B do not match</source>
        <translation>keine Geschichte wurde verglichen: die Trialcodes der Versuchspersonen auf Seite A und Seite B passen nicht zueinander</translation>
    </message>
    <message>
        <source>no story was compared: the subjects in the files on side A and side B do not match</source>
        <translation>keine Geschichte wurde verglichen: die Versuchspersonen in den Dateien auf Seite A und Seite B passen nicht zueinander</translation>
    </message>
    <message>
        <source>no story was compared: the files on side A and side B have no stories under the story filter of the settings</source>
        <translation>keine Geschichte wurde verglichen: die Dateien auf Seite A und Seite B haben unter dem Geschichtenfilter der Einstellungen keine Geschichten</translation>
    </message>
</context>
<context>
    <name>ScoresExport</name>
    <message>
        <source>There are no subjects to export.</source>
        <translation>Es gibt keine Versuchspersonen zum Exportieren.</translation>
    </message>
</context>
<context>
    <name>ScoresExportDialog</name>
    <message>
        <source>Export scores</source>
        <translation>Scores exportieren</translation>
    </message>
    <message>
        <source>Subjects:</source>
        <translation>Versuchspersonen:</translation>
    </message>
    <message>
        <source>&amp;Rows:</source>
        <translation>&amp;Zeilen:</translation>
    </message>
    <message>
        <source>One per story: counts of every code</source>
        <translation>Eine je Geschichte: Anzahl jedes Codes</translation>
    </message>
    <message>
        <source>One per subject: sums, per 1,000 words, residuals</source>
        <translation>Eine je Versuchsperson: Summen, je 1.000 Wörter, Residuen</translation>
    </message>
    <message>
        <source>One per sentence: 0 or 1 per group</source>
        <translation>Eine je Satz: 0 oder 1 je Gruppe</translation>
    </message>
    <message>
        <source>F&amp;ormat:</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>CSV (comma-separated, .csv)</source>
        <translation>CSV (kommagetrennt, .csv)</translation>
    </message>
    <message>
        <source>TSV (tab-separated, .tsv)</source>
        <translation>TSV (tabulatorgetrennt, .tsv)</translation>
    </message>
    <message>
        <source>Excel (.xlsx)</source>
        <translation>Excel (.xlsx)</translation>
    </message>
    <message>
        <source>SPSS (.sav)</source>
        <translation>SPSS (.sav)</translation>
    </message>
    <message>
        <source>Begin the text with a byte-order mark (for Excel)</source>
        <translation>Den Text mit einer Byte-Order-Mark beginnen (für Excel)</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Datei:</translation>
    </message>
    <message>
        <source>&amp;Browse…</source>
        <translation>Du&amp;rchsuchen…</translation>
    </message>
    <message>
        <source>&amp;All subjects (%1)</source>
        <translation>&amp;Alle Versuchspersonen (%1)</translation>
    </message>
    <message>
        <source>&amp;Selected subjects (%1)</source>
        <translation>&amp;Gewählte Versuchspersonen (%1)</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>Choose output file</source>
        <translation>Zieldatei wählen</translation>
    </message>
</context>
<context>
    <name>SessionFiles</name>
    <message>
        <source>%1: the file no longer exists</source>
        <translation>%1: die Datei gibt es nicht mehr</translation>
    </message>
    <message>
        <source>%1: the file was changed since the last session</source>
        <translation>%1: die Datei wurde seit der letzten Sitzung geändert</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>Sortierung</translation>
    </message>
    <message>
        <source>Sort trials alphabetically</source>
        <translation>Trials alphabetisch sortieren</translation>
    </message>
    <message>
        <source>Story Filter</source>
        <translation>Geschichtenfilter</translation>
    </message>
    <message>
        <source>Field </source>
        <translation>Feld </translation>
    </message>
    <message>
        <source>must contain the following regular expression:</source>
        <translation>muss den folgenden regulären Ausdruck enthalten:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Reopen the files of the last session</source>
        <translation>Die Dateien der letzten Sitzung wieder öffnen</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Codes</source>
        <translation>Codes</translation>
    </message>
    <message>
        <source>Code Syntax</source>
        <translation>Code-Syntax</translation>
    </message>
    <message>
        <source>(Enter the pattern for annotation codes. Use &amp;quot;[code]&amp;quot; as placeholder for the codes defined below.</source>
        <translation>(Geben Sie das Muster der Codes ein. &amp;quot;[code]&amp;quot; steht für die unten festgelegten Codes.</translation>
    </message>
    <message>
        <source>Example:&lt;b&gt; &amp;quot;=[code]&amp;quot;&lt;/b&gt; will match all codes like =aff1, =aff4 or =pow2)</source>
        <translation>Beispiel:&lt;b&gt; &amp;quot;=[code]&amp;quot;&lt;/b&gt; findet alle Codes wie =aff1, =aff4 oder =pow2)</translation>
    </message>
    <message>
        <source>Codes &amp;&amp; Colors</source>
        <translation>Codes &amp;&amp; Farben</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>(Enter codes separated by spaces. Example: &lt;b&gt;&amp;quot;aff1 ach1 pow3 ..&amp;quot;&lt;/b&gt;)</source>
        <translation>(Codes durch Leerzeichen getrennt eingeben. Beispiel: &lt;b&gt;&amp;quot;aff1 ach1 pow3 ..&amp;quot;&lt;/b&gt;)</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Word Counting</source>
        <translation>Wörter zählen</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;(Enter words to be counted. Counts will be exportet separately for each story. Example: &lt;b&gt;&amp;quot;nicht not ..&amp;quot;&lt;/b&gt;)&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;(Only whole words will be counted, meaning that &amp;quot;nicht&amp;quot; will NOT match on &amp;quot;nichts&amp;quot;, &amp;quot;vernichten&amp;quot; and such..)&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;(Geben Sie die zu zählenden Wörter ein. Sie werden für jede Geschichte einzeln exportiert. Beispiel: &lt;b&gt;&amp;quot;nicht not ..&amp;quot;&lt;/b&gt;)&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;(Nur ganze Wörter werden gezählt: &amp;quot;nicht&amp;quot; findet also NICHT &amp;quot;nichts&amp;quot;, &amp;quot;vernichten&amp;quot; und dergleichen..)&lt;/p&gt;</translation>
    </message>
    <message>
        <source>File Naming Scheme for Multiple Files Export</source>
        <translation>Dateinamen beim Export in einzelne Dateien</translation>
    </message>
    <message>
        <source>&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;(Enter the pattern for export filenames. Use &amp;quot;[code]&amp;quot; as placeholder for the response specific values)&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;Example: &lt;b&gt;&amp;quot;[SUBJECT]_[DATE]_[TIME]_[BLOCKNUM]_[TRIALCODE]_export.txt&amp;quot;&lt;/b&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;br/&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;The following Codes are available:&lt;/p&gt;</source>
        <translation>&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;(Geben Sie das Muster der Exportdateinamen ein. &amp;quot;[code]&amp;quot; steht für die Werte der jeweiligen Antwort)&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;Beispiel: &lt;b&gt;&amp;quot;[SUBJECT]_[DATE]_[TIME]_[BLOCKNUM]_[TRIALCODE]_export.txt&amp;quot;&lt;/b&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;&lt;br/&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:0px; margin-bottom:0px;&quot;&gt;Diese Codes stehen zur Verfügung:&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Please be aware that the code, if chosen poorly, can lead to filenames which are not unique and result in overwrites!</source>
        <translation>Achtung: Ein ungünstig gewähltes Muster kann zu doppelten Dateinamen führen, sodass Dateien überschrieben werden!</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>Farbe wählen</translation>
    </message>
    <message>
        <source>The name of the group, shown in the codes panel</source>
        <translation>Der Name der Gruppe, im Code-Feld gezeigt</translation>
    </message>
    <message>
        <source>Group 1</source>
        <translation>Gruppe 1</translation>
    </message>
    <message>
        <source>Group 2</source>
        <translation>Gruppe 2</translation>
    </message>
    <message>
        <source>Group 3</source>
        <translation>Gruppe 3</translation>
    </message>
    <message>
        <source>Group 4</source>
        <translation>Gruppe 4</translation>
    </message>
    <message>
        <source>Group 5</source>
        <translation>Gruppe 5</translation>
    </message>
    <message>
        <source>Group 6</source>
        <translation>Gruppe 6</translation>
    </message>
    <message>
        <source>Group 7</source>
        <translation>Gruppe 7</translation>
    </message>
    <message>
        <source>Group 8</source>
        <translation>Gruppe 8</translation>
    </message>
    <message>
        <source>Scoring rule</source>
        <translation>Kodierregel</translation>
    </message>
    <message>
        <source>None: codes are not checked against a rule</source>
        <translation>Keine: Codes werden nicht gegen eine Regel geprüft</translation>
    </message>
    <message>
        <source>A group is scored once per sentence</source>
        <translation>Eine Gruppe wird einmal pro Satz kodiert</translation>
    </message>
    <message>
        <source>Once per sentence, and not again in the next sentence</source>
        <translation>Einmal pro Satz und nicht erneut im nächsten Satz</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Listed in several groups: %1. Each of the groups counts such a code; the scorer agreement&apos;s Overall counts it once.</source>
        <translation>In mehreren Gruppen aufgeführt: %1. Jede der Gruppen zählt einen solchen Code; „Overall“ der Kodiererübereinstimmung zählt ihn einmal.</translation>
    </message>
    <message>
        <source>The code syntax &quot;%1&quot; takes more than %2 ms on a test text.</source>
        <translation>Die Code-Syntax „%1“ braucht für einen Testtext mehr als %2 ms.</translation>
    </message>
    <message>
        <source>The row filter &quot;%1&quot; takes more than %2 ms on a test text.</source>
        <translation>Der Zeilenfilter „%1“ braucht für einen Testtext mehr als %2 ms.</translation>
    </message>
    <message>
        <source>Nested repetition or back-references can make matching a story take seconds; such matching stops at a time limit.</source>
        <translation>Verschachtelte Wiederholungen oder Rückverweise können die Suche in einer Geschichte Sekunden dauern lassen; eine solche Suche bricht an einer Zeitgrenze ab.</translation>
    </message>
    <message>
        <source>Participant&apos;s text</source>
        <translation>Text der Versuchsperson</translation>
    </message>
    <message>
        <source>Protect the participant&apos;s text</source>
        <translation>Den Text der Versuchsperson schützen</translation>
    </message>
    <message>
        <source>The response editor refuses edits that change the participant&apos;s words; codes and the blanks between them stay free.</source>
        <translation>Der Antworteditor lehnt Änderungen ab, die die Wörter der Versuchsperson verändern; Codes und die Leerzeichen zwischen ihnen bleiben frei.</translation>
    </message>
    <message>
        <source>Words in the Scores</source>
        <translation>Wörter in den Scores</translation>
    </message>
    <message>
        <source>As a reader counts: &quot;don&apos;t&quot;, &quot;3,000&quot; and &quot;e.g.&quot; one word each</source>
        <translation>Wie ein Leser zählt: &quot;don&apos;t&quot;, &quot;3,000&quot; und &quot;z.B.&quot; je ein Wort</translation>
    </message>
    <message>
        <source>Runs of letters: no numbers, an apostrophe splits (the PSE database&apos;s count)</source>
        <translation>Buchstabenfolgen: keine Zahlen, ein Apostroph trennt (die Zählung der PSE-Datenbank)</translation>
    </message>
</context>
<context>
    <name>StoryHistoryDialog</name>
    <message>
        <source>Story history</source>
        <translation>Verlauf der Geschichte</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>This version against the current text: &lt;s style=&quot;color:#b00020&quot;&gt;words the current text no longer has&lt;/s&gt;, &lt;u style=&quot;color:#1b7f2a&quot;&gt;words added since&lt;/u&gt;.</source>
        <translation>Diese Version gegen den jetzigen Text: &lt;s style=&quot;color:#b00020&quot;&gt;Wörter, die der jetzige Text nicht mehr hat&lt;/s&gt;, &lt;u style=&quot;color:#1b7f2a&quot;&gt;seither hinzugekommene Wörter&lt;/u&gt;.</translation>
    </message>
    <message>
        <source>Restore this version</source>
        <translation>Diese Version wiederherstellen</translation>
    </message>
</context>
<context>
    <name>SubjectFile</name>
    <message>
        <source>The subject was not loaded from its data file, so nothing was written.</source>
        <translation>Die Versuchsperson wurde nicht aus ihrer Datendatei geladen; daher wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>field &apos;%1&apos; is missing 
</source>
        <translation>Feld &apos;%1&apos; fehlt 
</translation>
    </message>
    <message>
        <source>File not compatible:
</source>
        <translation>Datei nicht kompatibel:
</translation>
    </message>
</context>
<context>
    <name>SubjectLoader</name>
    <message>
        <source>you can only drop local files here!</source>
        <translation>hier können nur lokale Dateien abgelegt werden!</translation>
    </message>
    <message>
        <source>checking files..</source>
        <translation>Dateien werden geprüft..</translation>
    </message>
    <message>
        <source>loading files.. (Esc cancels)</source>
        <translation>Dateien werden geladen.. (Esc bricht ab)</translation>
    </message>
    <message>
        <source>Loading was cancelled.</source>
        <translation>Das Laden wurde abgebrochen.</translation>
    </message>
    <message>
        <source>All files understood!</source>
        <translation>Alle Dateien verstanden!</translation>
    </message>
    <message>
        <source>WARNING: 
 The following files will not be loaded: 
</source>
        <translation>WARNUNG: 
 Die folgenden Dateien werden nicht geladen: 
</translation>
    </message>
</context>
<context>
    <name>UserGuideDialog</name>
    <message>
        <source>Quillmar user guide</source>
        <translation>Quillmar-Benutzerhandbuch</translation>
    </message>
    <message>
        <source>:/guide/README.md</source>
        <comment>the resource file of the user guide in this language</comment>
        <translation>:/guide/README.de.md</translation>
    </message>
</context>
<context>
    <name>XlsxScoreWriter</name>
    <message>
        <source>Excel file: %1</source>
        <translation>Excel-Datei: %1</translation>
    </message>
    <message>
        <source>An Excel sheet holds at most 1,048,575 rows below its header; this export has %1. Choose CSV, TSV or SPSS.</source>
        <translation>Ein Excel-Blatt fasst unter seiner Kopfzeile höchstens 1.048.575 Zeilen; dieser Export hat %1. Wählen Sie CSV, TSV oder SPSS.</translation>
    </message>
    <message>
        <source>Excel file: no temporary folder: %1</source>
        <translation>Excel-Datei: kein temporärer Ordner: %1</translation>
    </message>
    <message>
        <source>Excel file: the workbook could not be made.</source>
        <translation>Excel-Datei: die Arbeitsmappe konnte nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Scoring free-text responses from Inquisit data files.</source>
        <translation>Kodieren freier Textantworten aus Inquisit-Datendateien.</translation>
    </message>
    <message>
        <source>Data files to open.</source>
        <translation>Zu öffnende Datendateien.</translation>
    </message>
</context>
</TS>
