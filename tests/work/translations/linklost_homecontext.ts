<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<!-- A language file as made for the machine: the link-lost message under the
     home window and the other screens that show it, none under the summary,
     whose context holds its other texts. -->
<context>
    <name>MainWindow</name>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Comunicazione interrotta.
Riavviare la macchina.</translation>
    </message>
</context>
<context>
    <name>AnomalyWorking</name>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Comunicazione interrotta.
Riavviare la macchina.</translation>
    </message>
</context>
<context>
    <name>RunningSummary</name>
    <message>
        <source>TOTAL TIME:</source>
        <translation>TEMPO TOTALE:</translation>
    </message>
    <message>
        <source>Job Aborted From User.</source>
        <translation>Lavoro interrotto dall&apos;utente.</translation>
    </message>
</context>
</TS>
