<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<!-- A language file as made for the machine: the error texts in the general
     context; the home window's context holds one title of its own. "Description E13"
     has no translation anywhere. -->
<context>
    <name>QObject</name>
    <message>
        <source>TECNICAL PROBLEM, CONTACT THE ASSISTANCE</source>
        <translation>PROBLEMA TECNICO, CONTATTARE L&apos;ASSISTENZA</translation>
    </message>
    <message>
        <source>ERROR 1</source>
        <translation>ERRORE 1</translation>
    </message>
    <message>
        <source>Description E1</source>
        <translation>Descrizione E1</translation>
    </message>
    <message>
        <source>ERROR 2</source>
        <translation>ERRORE 2</translation>
    </message>
    <message>
        <source>Description E2</source>
        <translation>Descrizione E2</translation>
    </message>
    <message>
        <source>ERROR 3</source>
        <translation>ERRORE 3</translation>
    </message>
    <message>
        <source>Description E3</source>
        <translation>Descrizione E3</translation>
    </message>
    <message>
        <source>ERROR 4</source>
        <translation>ERRORE 4</translation>
    </message>
    <message>
        <source>Description E4</source>
        <translation>Descrizione E4</translation>
    </message>
    <message>
        <source>ERROR 5</source>
        <translation>ERRORE 5</translation>
    </message>
    <message>
        <source>Description E5</source>
        <translation>Descrizione E5</translation>
    </message>
    <message>
        <source>ERROR 6</source>
        <translation>ERRORE 6</translation>
    </message>
    <message>
        <source>Description E6</source>
        <translation>Descrizione E6</translation>
    </message>
    <message>
        <source>ERROR 7</source>
        <translation>ERRORE 7</translation>
    </message>
    <message>
        <source>Description E7</source>
        <translation>Descrizione E7</translation>
    </message>
    <message>
        <source>ERROR 8</source>
        <translation>ERRORE 8</translation>
    </message>
    <message>
        <source>Description E8</source>
        <translation>Descrizione E8</translation>
    </message>
    <message>
        <source>ERROR 9</source>
        <translation>ERRORE 9</translation>
    </message>
    <message>
        <source>Description E9</source>
        <translation>Descrizione E9</translation>
    </message>
    <message>
        <source>ERROR 10</source>
        <translation>ERRORE 10</translation>
    </message>
    <message>
        <source>Description E10</source>
        <translation>Descrizione E10</translation>
    </message>
    <message>
        <source>ERROR 11</source>
        <translation>ERRORE 11</translation>
    </message>
    <message>
        <source>Description E11</source>
        <translation>Descrizione E11</translation>
    </message>
    <message>
        <source>ERROR 12</source>
        <translation>ERRORE 12</translation>
    </message>
    <message>
        <source>Description E12</source>
        <translation>Descrizione E12</translation>
    </message>
    <message>
        <source>ERROR 13</source>
        <translation>ERRORE 13</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>ERROR 5</source>
        <translation>GUASTO 5</translation>
    </message>
</context>
</TS>
