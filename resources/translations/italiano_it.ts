<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>AnomalyWorking</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANOMALY WORKING</source>
        <translation>LAVORAZIONE ANOMALA</translation>
    </message>
    <message>
        <source>ATTENZIONE E&apos; STATA RILEVATA UNA PROCEDURA DI FRESATURA ANOMALA.
INTERROMPERE LA PROCEDURA PREMENDO IL PULSANTE DI STOP OPPURE ATTENDERE IL TERMINE DELLA STESSA.</source>
        <translation>ATTENZIONE E&apos; STATA RILEVATA UNA PROCEDURA DI FRESATURA ANOMALA.
INTERROMPERE LA PROCEDURA PREMENDO IL PULSANTE DI STOP OPPURE ATTENDERE IL TERMINE DELLA STESSA.</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Errore di comunicazione.
Riavviare la macchina.</translation>
    </message>
</context>
<context>
    <name>Cleaning</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLEAN</source>
        <translation>PULIZIA</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;AUTO&lt;br /&gt;CLEAN&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;PULIZIA&lt;br /&gt;AUTOMATICA&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;AIR&lt;br /&gt;CIRCUIT&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;CIRCUITO&lt;br /&gt;ARIA&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;REMOVE&lt;br /&gt;THE&lt;br /&gt;BLADES&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;RIMUOVI&lt;br /&gt;LE&lt;br /&gt;LAME&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>HOME</translation>
    </message>
    <message>
        <source>SPURGA IL CONDOTTO DI AREAZIONE.
POI ESCI DALLA SCHERMATA.</source>
        <translation>SPURGA IL CONDOTTO DI AREAZIONE.
POI ESCI DALLA SCHERMATA.</translation>
    </message>
    <message>
        <source>Place the glass behind the machine.</source>
        <translation>Posizionare il bicchiere dietro la macchina.</translation>
    </message>
</context>
<context>
    <name>CleaningSummary</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUTO
CLEAN</source>
        <translation>PULIZIA
AUTOMATICA</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>HOME</translation>
    </message>
    <message>
        <source>END</source>
        <translation>FINE</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>border-radius: 20px;
background-color: rgb(234, 230, 202,0%);
color:  rgba(0, 0, 0, 255);</source>
        <translation type="vanished">border-radius: 20px;
background-color: rgb(234, 230, 202,0%);
color:  rgba(0, 0, 0, 255);</translation>
    </message>
    <message>
        <source>TOTAL TIME:</source>
        <translation>TEMPO TOTALE:</translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished">0</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
</context>
<context>
    <name>CustomCleaning</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PULIZIA LAME + ALBERO</source>
        <translation>PULIZIA LAME + ALBERO</translation>
    </message>
    <message>
        <source>AUTO
CLEAN</source>
        <translation>PULIZIA
AUTOMATICA</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>HOME</translation>
    </message>
    <message>
        <source>START</source>
        <translation>AVVIO</translation>
    </message>
    <message>
        <source>(FAST)</source>
        <translation>(VELOCE)</translation>
    </message>
    <message>
        <source>000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOLTO VELOCE</source>
        <translation>MOLTO VELOCE</translation>
    </message>
    <message>
        <source>VELOCE</source>
        <translation>VELOCE</translation>
    </message>
    <message>
        <source>LEGGERA</source>
        <translation>LEGGERA</translation>
    </message>
    <message>
        <source>MEDIA</source>
        <translation>MEDIA</translation>
    </message>
    <message>
        <source>PROFONDA</source>
        <translation>PROFONDA</translation>
    </message>
    <message>
        <source>MOLTO PROFONDA</source>
        <translation>MOLTO PROFONDA</translation>
    </message>
    <message>
        <source>PULIZIA LAME</source>
        <translation>PULIZIA LAME</translation>
    </message>
    <message>
        <source>PULIZIA ALBERO</source>
        <translation>PULIZIA ALBERO</translation>
    </message>
    <message>
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Cambiare filtro aspirazione aria</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Errore di comunicazione.
Riavviare la macchina.</translation>
    </message>
    <message>
        <source>Insert gasket seal before start working.</source>
        <translation>Inserire la guarnizione prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation>Chiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Insert glass before start working.</source>
        <translation>Inserire il bicchiere prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Retry close the machine before start working.</source>
        <translation>Richiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation>Errore 1</translation>
    </message>
</context>
<context>
    <name>CustomCleaningAdvancedSettings</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUSTOM CLEANING</source>
        <translation>PULIZIA PERSONALIZZATA</translation>
    </message>
    <message>
        <source>rpm</source>
        <translation>rpm</translation>
    </message>
    <message>
        <source> DOWN</source>
        <translation> GIÙ</translation>
    </message>
    <message>
        <source> UP</source>
        <translation> SU</translation>
    </message>
    <message>
        <source>Reload default configuration?</source>
        <translation>Ricaricare la configurazione predefinita?</translation>
    </message>
    <message>
        <source>Reload recipe?</source>
        <translation>Ricaricare la ricetta?</translation>
    </message>
</context>
<context>
    <name>CustomCleaningRunning</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MILLINGMILLINGMILLINGMILLINGMILLING</source>
        <translation>MILLINGMILLINGMILLINGMILLINGMILLING</translation>
    </message>
    <message>
        <source>(FAST)</source>
        <translation>(VELOCE)</translation>
    </message>
    <message>
        <source>000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUTO
CLEAN</source>
        <translation>PULIZIA
AUTOMATICA</translation>
    </message>
    <message>
        <source>PULIZIA LAME + ALBERO</source>
        <translation>PULIZIA LAME + ALBERO</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;30A&lt;/p&gt;&lt;p&gt;30°C&lt;/p&gt;&lt;p&gt;102mm&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;30A&lt;/p&gt;&lt;p&gt;30°C&lt;/p&gt;&lt;p&gt;102mm&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>Job Aborted From User</source>
        <translation>Lavorazione interrotta dall&apos;utente</translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation>Errore 1</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Errore di comunicazione.
Riavviare la macchina.</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogMessage</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>DialogSaveRecipe</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Name to Save as New</source>
        <translation>Inserire un nome per salvare come nuova</translation>
    </message>
    <message>
        <source>Insert Name</source>
        <translation>Inserire il nome</translation>
    </message>
    <message>
        <source>Warning there is a recipe with the same name. If you continue with saving, the recipe will be overwritten.</source>
        <translation>Attenzione: esiste già una ricetta con lo stesso nome. Continuando con il salvataggio, la ricetta sarà sovrascritta.</translation>
    </message>
    <message>
        <source>Il nome della ricetta deve essere di almeno un carattere</source>
        <translation>Il nome della ricetta deve essere di almeno un carattere</translation>
    </message>
    <message>
        <source>Salvataggio eseguito con successo.</source>
        <translation>Salvataggio eseguito con successo.</translation>
    </message>
</context>
<context>
    <name>DisplayKeyboard</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>EnergySettings</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ENERGY SETTINGS</source>
        <translation>RISPARMIO ENERGETICO</translation>
    </message>
    <message>
        <source>BRIGHTNESS</source>
        <translation>LUMINOSITÀ</translation>
    </message>
    <message>
        <source>SCREENSAVER TIME</source>
        <translation>TEMPO SALVASCHERMO</translation>
    </message>
</context>
<context>
    <name>ErrorMessage</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ErrorState</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR STATE</source>
        <translation>STATO ERRORI</translation>
    </message>
    <message>
        <source>Delete Blocking Error</source>
        <translation>Cancella errore bloccante</translation>
    </message>
    <message>
        <source>Act.</source>
        <translation>Att.</translation>
    </message>
    <message>
        <source>Tot.</source>
        <translation>Tot.</translation>
    </message>
    <message>
        <source>SoftwareVersion: </source>
        <translation>Versione software: </translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Restart Machine With Usb Device Mounted.</source>
        <translation>Riavviare la macchina con la memoria USB inserita.</translation>
    </message>
    <message>
        <source>File Saved on Usb Device.</source>
        <translation>File salvato sulla memoria USB.</translation>
    </message>
    <message>
        <source>File not saved on Usb Device.</source>
        <translation>File non salvato sulla memoria USB.</translation>
    </message>
</context>
<context>
    <name>FilterChange</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FILTER INFO</source>
        <translation>INFO FILTRO</translation>
    </message>
    <message>
        <source>Working Hour:</source>
        <translation>Ore di lavoro:</translation>
    </message>
    <message>
        <source>Remaining Hour:</source>
        <translation>Ore rimanenti:</translation>
    </message>
    <message>
        <source>NEW</source>
        <translation>NUOVO</translation>
    </message>
    <message>
        <source>CAMBIARE IL FILTRO !!</source>
        <translation>CAMBIARE IL FILTRO !!</translation>
    </message>
</context>
<context>
    <name>LanguageList</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>LINGUA</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Errore di comunicazione.
Riavviare la macchina.</translation>
    </message>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLEAN</source>
        <translation>PULIZIA</translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <translation>IMPOSTAZIONI</translation>
    </message>
    <message>
        <source>200rpm</source>
        <translation>200rpm</translation>
    </message>
    <message>
        <source>CUT</source>
        <translation>TAGLIO</translation>
    </message>
    <message>
        <source>WHIP</source>
        <translation>MONTA</translation>
    </message>
    <message>
        <source>FROZEN PRODUCTS</source>
        <translation>PRODOTTI SURGELATI</translation>
    </message>
    <message>
        <source>P1</source>
        <translation>P1</translation>
    </message>
    <message>
        <source>2500rpm</source>
        <translation>2500rpm</translation>
    </message>
    <message>
        <source>P2</source>
        <translation>P2</translation>
    </message>
    <message>
        <source>3500rpm</source>
        <translation>3500rpm</translation>
    </message>
    <message>
        <source>P3</source>
        <translation>P3</translation>
    </message>
    <message>
        <source>Wait Reset.</source>
        <translation>Attendere il reset.</translation>
    </message>
    <message>
        <source>Firmware upgrade not started.</source>
        <translation>Aggiornamento firmware non avviato.</translation>
    </message>
    <message>
        <source>Firmware upgrade not ended correctly.</source>
        <translation>Aggiornamento firmware non terminato correttamente.</translation>
    </message>
    <message>
        <source>The user settings could not be saved.</source>
        <translation>Impossibile salvare le impostazioni utente.</translation>
    </message>
    <message>
        <source>Usb memory not installed.</source>
        <translation>Memoria USB non inserita.</translation>
    </message>
    <message>
        <source>Firmware file not found.</source>
        <translation>File del firmware non trovato.</translation>
    </message>
    <message>
        <source>MANUTENZIONE PROGRAMMA.
CONTATTARE L&apos;ASSISTENZA.</source>
        <translation>MANUTENZIONE PROGRAMMATA.
CONTATTARE L&apos;ASSISTENZA.</translation>
    </message>
    <message>
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Cambiare filtro aspirazione aria</translation>
    </message>
    <message>
        <source>Ricorda</source>
        <translation>Ricorda</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Il sistema non riesce a connettersi provare a riavviare la macchina.</source>
        <translation>Il sistema non riesce a connettersi: provare a riavviare la macchina.</translation>
    </message>
    <message>
        <source>Verificare che l&apos;adattatore wifi sia inserito.</source>
        <translation>Verificare che l&apos;adattatore wifi sia inserito.</translation>
    </message>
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
    <message>
        <source>Description E13</source>
        <translation>Descrizione E13</translation>
    </message>
    <message>
        <source>Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina</source>
        <translation>Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina</translation>
    </message>
</context>
<context>
    <name>ManualHandling</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MANUAL HANDLING</source>
        <translation>MOVIMENTAZIONE MANUALE</translation>
    </message>
    <message>
        <source>Push direction and security button continuously.</source>
        <translation>Tenere premuti il tasto di direzione e il tasto di sicurezza.</translation>
    </message>
</context>
<context>
    <name>MoreInfo</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MORE INFO</source>
        <translation>ALTRE INFORMAZIONI</translation>
    </message>
    <message>
        <source>SoftwareVersion: </source>
        <translation>Versione software: </translation>
    </message>
    <message>
        <source>Si vuole resettare il contatore:</source>
        <translation>Si vuole resettare il contatore:</translation>
    </message>
    <message>
        <source>Restart Machine With Usb Device Mounted.</source>
        <translation>Riavviare la macchina con la memoria USB inserita.</translation>
    </message>
    <message>
        <source>File Saved on Usb Device.</source>
        <translation>File salvato sulla memoria USB.</translation>
    </message>
    <message>
        <source>File not saved on Usb Device.</source>
        <translation>File non salvato sulla memoria USB.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>TECNICAL PROBLEM, CONTACT THE ASSISTANCE</source>
        <translation type="vanished">PROBLEMA TECNICO, CONTATTARE L&apos;ASSISTENZA</translation>
    </message>
    <message>
        <source>ERROR 1</source>
        <translation type="vanished">ERRORE 1</translation>
    </message>
    <message>
        <source>Description E1</source>
        <translation type="vanished">Descrizione E1</translation>
    </message>
    <message>
        <source>ERROR 2</source>
        <translation type="vanished">ERRORE 2</translation>
    </message>
    <message>
        <source>Description E2</source>
        <translation type="vanished">Descrizione E2</translation>
    </message>
    <message>
        <source>ERROR 3</source>
        <translation type="vanished">ERRORE 3</translation>
    </message>
    <message>
        <source>Description E3</source>
        <translation type="vanished">Descrizione E3</translation>
    </message>
    <message>
        <source>ERROR 4</source>
        <translation type="vanished">ERRORE 4</translation>
    </message>
    <message>
        <source>Description E4</source>
        <translation type="vanished">Descrizione E4</translation>
    </message>
    <message>
        <source>ERROR 5</source>
        <translation type="vanished">ERRORE 5</translation>
    </message>
    <message>
        <source>Description E5</source>
        <translation type="vanished">Descrizione E5</translation>
    </message>
    <message>
        <source>ERROR 6</source>
        <translation type="vanished">ERRORE 6</translation>
    </message>
    <message>
        <source>Description E6</source>
        <translation type="vanished">Descrizione E6</translation>
    </message>
    <message>
        <source>ERROR 7</source>
        <translation type="vanished">ERRORE 7</translation>
    </message>
    <message>
        <source>Description E7</source>
        <translation type="vanished">Descrizione E7</translation>
    </message>
    <message>
        <source>ERROR 8</source>
        <translation type="vanished">ERRORE 8</translation>
    </message>
    <message>
        <source>Description E8</source>
        <translation type="vanished">Descrizione E8</translation>
    </message>
    <message>
        <source>ERROR 9</source>
        <translation type="vanished">ERRORE 9</translation>
    </message>
    <message>
        <source>Description E9</source>
        <translation type="vanished">Descrizione E9</translation>
    </message>
    <message>
        <source>ERROR 10</source>
        <translation type="vanished">ERRORE 10</translation>
    </message>
    <message>
        <source>Description E10</source>
        <translation type="vanished">Descrizione E10</translation>
    </message>
    <message>
        <source>ERROR 11</source>
        <translation type="vanished">ERRORE 11</translation>
    </message>
    <message>
        <source>Description E11</source>
        <translation type="vanished">Descrizione E11</translation>
    </message>
    <message>
        <source>ERROR 12</source>
        <translation type="vanished">ERRORE 12</translation>
    </message>
    <message>
        <source>Description E12</source>
        <translation type="vanished">Descrizione E12</translation>
    </message>
    <message>
        <source>ERROR 13</source>
        <translation type="vanished">ERRORE 13</translation>
    </message>
    <message>
        <source>Description E13</source>
        <translation type="vanished">Descrizione E13</translation>
    </message>
    <message>
        <source>Recipe Saving Error.</source>
        <translation>Errore nel salvataggio della ricetta.</translation>
    </message>
    <message>
        <source>WORKING TIME BLADE MOTOR : </source>
        <translation>ORE LAVORO MOTORE LAME : </translation>
    </message>
    <message>
        <source>BLADE MOTOR TEMPERATURE: </source>
        <translation>TEMPERATURA MOTORE LAME: </translation>
    </message>
    <message>
        <source>MAX BLADE MOTOR TEMPERATURE: </source>
        <translation>TEMPERATURA MASSIMA MOTORE LAME: </translation>
    </message>
    <message>
        <source>MAX BLADE MOTOR ABSORPTION: </source>
        <translation>ASSORBIMENTO MASSIMO MOTORE LAME: </translation>
    </message>
    <message>
        <source>WORKING TIME TREE MOTOR: </source>
        <translation>ORE LAVORO MOTORE ALBERO: </translation>
    </message>
    <message>
        <source>WORKING TIME PUMP: </source>
        <translation>ORE LAVORO POMPA: </translation>
    </message>
    <message>
        <source>WORKING TIME FILTER: </source>
        <translation>ORE LAVORO FILTRO: </translation>
    </message>
    <message>
        <source>MILLING PORTION: </source>
        <translation>PORZIONI FRESATE: </translation>
    </message>
    <message>
        <source>MILLING SMALL GLASS: </source>
        <translation>FRESATURA BICCHIERE PICCOLO: </translation>
    </message>
    <message>
        <source>MILLING BIG GLASS: </source>
        <translation>FRESATURA BICCHIERE GRANDE: </translation>
    </message>
    <message>
        <source>WHIPPING SMALL GLASS: </source>
        <translation>MONTATURA BICCHIERE PICCOLO: </translation>
    </message>
    <message>
        <source>WHIPPING BIG GLASS: </source>
        <translation>MONTATURA BICCHIERE GRANDE: </translation>
    </message>
    <message>
        <source>CUTTING SMALL GLASS: </source>
        <translation>TAGLIO BICCHIERE PICCOLO: </translation>
    </message>
    <message>
        <source>CUTTING BIG GLASS: </source>
        <translation>TAGLIO BICCHIERE GRANDE: </translation>
    </message>
    <message>
        <source>CLEANING PERFORMED: </source>
        <translation>PULIZIE ESEGUITE: </translation>
    </message>
    <message>
        <source>REVISION PORTION: </source>
        <translation>PORZIONI ALLA REVISIONE: </translation>
    </message>
    <message>
        <source>REVISION COUNTER: </source>
        <translation>CONTATORE REVISIONE: </translation>
    </message>
    <message>
        <source>Recipe Dettails Saving Error.</source>
        <translation>Errore nel salvataggio dei dettagli della ricetta.</translation>
    </message>
    <message>
        <source>Override default setting.</source>
        <translation>Sovrascrivere l&apos;impostazione predefinita.</translation>
    </message>
    <message>
        <source>Save as new recipe.</source>
        <translation>Salvare come nuova ricetta.</translation>
    </message>
    <message>
        <source>Override custom recipe or save as new recipe.</source>
        <translation>Sovrascrivere la ricetta personalizzata o salvare come nuova ricetta.</translation>
    </message>
    <message>
        <source>Save recipe.</source>
        <translation>Salvare la ricetta.</translation>
    </message>
</context>
<context>
    <name>QuickStartLiquid</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished">+</translation>
    </message>
    <message>
        <source>START</source>
        <translation>AVVIO</translation>
    </message>
    <message>
        <source>NO
AIR</source>
        <translation>NO
ARIA</translation>
    </message>
    <message>
        <source>P1</source>
        <translation>P1</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished">-</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>HOME</translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished">0</translation>
    </message>
    <message>
        <source>AIR
PRESS</source>
        <translation>PRESSA
ARIA</translation>
    </message>
    <message>
        <source>AIR
FLOW</source>
        <translation>FLUSSO
ARIA</translation>
    </message>
    <message>
        <source>COARSE</source>
        <translation>GROSSA</translation>
    </message>
    <message>
        <source>MEDIUM</source>
        <translation>MEDIA</translation>
    </message>
    <message>
        <source>FINE</source>
        <translation>FINE</translation>
    </message>
    <message>
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Cambiare filtro aspirazione aria</translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation>TAGLIO</translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation>MONTATURA</translation>
    </message>
    <message>
        <source>La combinazione di impostazioni potrebbe provocare dei danni.
Vuoi continuare?</source>
        <translation>La combinazione di impostazioni potrebbe provocare dei danni.
Vuoi continuare?</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Errore di comunicazione.
Riavviare la macchina.</translation>
    </message>
    <message>
        <source>Insert gasket seal before start working.</source>
        <translation>Inserire la guarnizione prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation>Chiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Insert glass before start working.</source>
        <translation>Inserire il bicchiere prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Retry close the machine before start working.</source>
        <translation>Richiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Attendere</translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation>Errore 1</translation>
    </message>
</context>
<context>
    <name>Recipe</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADD NEW</source>
        <translation>AGGIUNGI</translation>
    </message>
    <message>
        <source>RECIPE</source>
        <translation>RICETTA</translation>
    </message>
    <message>
        <source>MEMORY</source>
        <translation>MEMORIA</translation>
    </message>
</context>
<context>
    <name>RecipesList</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MILLING</source>
        <translation>FRESATURA</translation>
    </message>
    <message>
        <source>MILLING RECIPES</source>
        <translation>RICETTE FRESATURA</translation>
    </message>
    <message>
        <source>CUTTING RECIPES</source>
        <translation>RICETTE TAGLIO</translation>
    </message>
    <message>
        <source>WHIPPING RECIPES</source>
        <translation>RICETTE MONTATURA</translation>
    </message>
    <message>
        <source>Delete selected Recipe?</source>
        <translation>Eliminare la ricetta selezionata?</translation>
    </message>
</context>
<context>
    <name>ReleaseBlade</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOUCH SCREEN TO RELEASE BLADE</source>
        <translation>TOCCA LO SCHERMO PER SBLOCCARE LA LAMA</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;30A&lt;/p&gt;&lt;p&gt;30°C&lt;/p&gt;&lt;p&gt;102mm&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;30A&lt;/p&gt;&lt;p&gt;30°C&lt;/p&gt;&lt;p&gt;102mm&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Push screen and security button continuously.</source>
        <translation>Tenere premuti lo schermo e il pulsante di sicurezza.</translation>
    </message>
    <message>
        <source>Push screen continuously.</source>
        <translation>Tenere premuto lo schermo.</translation>
    </message>
    <message>
        <source>Push direction and security button continuously.</source>
        <translation>Tenere premuti la direzione e il pulsante di sicurezza.</translation>
    </message>
    <message>
        <source>Remove blade.</source>
        <translation>Rimuovere la lama.</translation>
    </message>
    <message>
        <source>Insert blade.</source>
        <translation>Inserire la lama.</translation>
    </message>
    <message>
        <source>Blade Mounted Incorrectly.</source>
        <translation>Lama montata in modo errato.</translation>
    </message>
    <message>
        <source>Blade not Mounted.</source>
        <translation>Lama non montata.</translation>
    </message>
    <message>
        <source>Open the machine before start working.</source>
        <translation>Aprire la macchina prima di iniziare.</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Errore di comunicazione.
Riavviare la macchina.</translation>
    </message>
</context>
<context>
    <name>RunningService</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avanzamento:</source>
        <translation>Avanzamento:</translation>
    </message>
    <message>
        <source>Temperatura:</source>
        <translation>Temperatura:</translation>
    </message>
    <message>
        <source>Assorbimento:</source>
        <translation>Assorbimento:</translation>
    </message>
    <message>
        <source>Fresatura:</source>
        <translation>Fresatura:</translation>
    </message>
    <message>
        <source>MILLING</source>
        <translation>FRESATURA</translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation>MONTATURA</translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation>TAGLIO</translation>
    </message>
    <message>
        <source>DEFAULT RECIPE: </source>
        <translation>RICETTA DI FABBRICA: </translation>
    </message>
    <message>
        <source>USER RECIPE: </source>
        <translation>RICETTA UTENTE: </translation>
    </message>
</context>
<context>
    <name>RunningSummary</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORTIONS PROCESSED:</source>
        <translation>PORZIONI LAVORATE:</translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished">0</translation>
    </message>
    <message>
        <source>TOTAL TIME:</source>
        <translation>TEMPO TOTALE:</translation>
    </message>
    <message>
        <source>REQUESTED PORTIONS:</source>
        <translation>PORZIONI RICHIESTE:</translation>
    </message>
    <message>
        <source>REPEAT</source>
        <translation>RIPETI</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>HOME</translation>
    </message>
    <message>
        <source>P1</source>
        <translation>P1</translation>
    </message>
    <message>
        <source>END</source>
        <translation>FINE</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>To Much Product.</source>
        <translation>Troppo prodotto.</translation>
    </message>
    <message>
        <source>Job Aborted From User.</source>
        <translation>Lavorazione interrotta dall&apos;utente.</translation>
    </message>
    <message>
        <source>Insufficient Portion.</source>
        <translation>Porzione insufficiente.</translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation>MONTATURA</translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation>TAGLIO</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Errore di comunicazione.
Riavviare la macchina.</translation>
    </message>
</context>
<context>
    <name>ScreenSaver</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RICORDA DI PULIRE LA MACCHINA A FINE GIORNATA</source>
        <translation>RICORDA DI PULIRE LA MACCHINA A FINE GIORNATA</translation>
    </message>
</context>
<context>
    <name>SelectFunction</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation>TAGLIO</translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation>MONTATURA</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>HOME</translation>
    </message>
</context>
<context>
    <name>SelectReleaseOrTree</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLEANING</source>
        <translation>PULIZIA</translation>
    </message>
    <message>
        <source>RELEASE BLADE</source>
        <translation>SGANCIO LAMA</translation>
    </message>
    <message>
        <source>CLEAN TREE</source>
        <translation>PULIZIA ASSE</translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation>Chiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Remove glass before start working.</source>
        <translation>Rimuovere il bicchiere prima di iniziare la lavorazione.</translation>
    </message>
</context>
<context>
    <name>SensorState</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SENSOR STATE</source>
        <translation>STATO SENSORI</translation>
    </message>
    <message>
        <source>Fine Corsa SUP.</source>
        <translation>Fine Corsa SUP.</translation>
    </message>
    <message>
        <source>CLOSED</source>
        <translation>CHIUSO</translation>
    </message>
    <message>
        <source>Fine Corsa INF.</source>
        <translation>Fine Corsa INF.</translation>
    </message>
    <message>
        <source>Lame Montate</source>
        <translation>Lame Montate</translation>
    </message>
    <message>
        <source>Porta Bicch. Chiuso</source>
        <translation>Porta Bicch. Chiuso</translation>
    </message>
    <message>
        <source>Sgancio Lame</source>
        <translation>Sgancio Lame</translation>
    </message>
    <message>
        <source>Ridondanza BICCH.</source>
        <translation>Ridondanza BICCH.</translation>
    </message>
    <message>
        <source>Porta Guarnizione</source>
        <translation>Porta Guarnizione</translation>
    </message>
    <message>
        <source>Giri Lame</source>
        <translation>Giri Lame</translation>
    </message>
    <message>
        <source>Giri Stepper</source>
        <translation>Giri Stepper</translation>
    </message>
    <message>
        <source>Fine Corsa BICCH.</source>
        <translation>Fine Corsa BICCH.</translation>
    </message>
    <message>
        <source>Bicchiere</source>
        <translation>Bicchiere</translation>
    </message>
    <message>
        <source>Posizione Lame</source>
        <translation>Posizione Lame</translation>
    </message>
    <message>
        <source>Restart Machine With Usb Device Mounted.</source>
        <translation>Riavviare la macchina con la memoria USB inserita.</translation>
    </message>
    <message>
        <source>File not saved on Usb Device.</source>
        <translation>File non salvato sulla memoria USB.</translation>
    </message>
    <message>
        <source>File Saved on Usb Device.</source>
        <translation>File salvato sulla memoria USB.</translation>
    </message>
</context>
<context>
    <name>SettingDate</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIME SETTINGS</source>
        <translation>DATA E ORA</translation>
    </message>
    <message>
        <source>DAY</source>
        <translation>GIORNO</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>MONTH</source>
        <translation>MESE</translation>
    </message>
    <message>
        <source>YEAR</source>
        <translation>ANNO</translation>
    </message>
    <message>
        <source>HOUR</source>
        <translation>ORA</translation>
    </message>
    <message>
        <source>MINUTE</source>
        <translation>MINUTI</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Do you want to update the date?</source>
        <translation>Aggiornare la data?</translation>
    </message>
    <message>
        <source>Date not saved.</source>
        <translation>Data non salvata.</translation>
    </message>
</context>
<context>
    <name>SettingsForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;FILTER&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;FILTRO&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;LANGUAGE&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;LINGUA&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SERVICE&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;ASSISTENZA&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;TUTORIAL&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;TUTORIAL&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;HOME&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;HOME&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>SettingsForm_P2</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SERVICE</source>
        <translation>ASSISTENZA</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>INFO</translation>
    </message>
    <message>
        <source>FIRMWARE UPDATE</source>
        <translation>AGGIORNAMENTO FIRMWARE</translation>
    </message>
    <message>
        <source>FACTORY RESET</source>
        <translation>RIPRISTINO DI FABBRICA</translation>
    </message>
    <message>
        <source>WIFI</source>
        <translation>WIFI</translation>
    </message>
    <message>
        <source>MAIN LINE SETTINGS</source>
        <translation>RETE ELETTRICA</translation>
    </message>
    <message>
        <source>ERROR STATE</source>
        <translation>STATO ERRORI</translation>
    </message>
    <message>
        <source>SET DATE</source>
        <translation>IMPOSTA DATA</translation>
    </message>
    <message>
        <source>SENSOR STATE</source>
        <translation>STATO SENSORI</translation>
    </message>
    <message>
        <source>Verificare che l&apos;adattatore wifi sia inserito.</source>
        <translation>Verificare che l&apos;adattatore wifi sia inserito.</translation>
    </message>
    <message>
        <source>Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina</source>
        <translation>Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina</translation>
    </message>
    <message>
        <source>Restore the default settings?</source>
        <translation>Ripristinare le impostazioni di fabbrica?</translation>
    </message>
    <message>
        <source>Firmware file not found.</source>
        <translation>File del firmware non trovato.</translation>
    </message>
    <message>
        <source>Usb memory not installed.</source>
        <translation>Memoria USB non inserita.</translation>
    </message>
    <message>
        <source>Firmware upgrade not started.</source>
        <translation>Aggiornamento firmware non avviato.</translation>
    </message>
    <message>
        <source>Update Firmware.</source>
        <translation>Aggiornamento firmware.</translation>
    </message>
    <message>
        <source>Firmware upgrade not ended correctly.</source>
        <translation>Aggiornamento firmware non terminato correttamente.</translation>
    </message>
</context>
<context>
    <name>SettingsForm_P3</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ENERGY SETTINGS</source>
        <translation>RISPARMIO ENERGETICO</translation>
    </message>
    <message>
        <source>DATE</source>
        <translation>DATA</translation>
    </message>
    <message>
        <source>INFO</source>
        <translation>INFO</translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <translation>IMPOSTAZIONI</translation>
    </message>
</context>
<context>
    <name>SettingsForm_P4</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERRRO STATE</source>
        <translation>STATO ERRORI</translation>
    </message>
    <message>
        <source>WIFI</source>
        <translation>WIFI</translation>
    </message>
    <message>
        <source>SENSOR STATE</source>
        <translation>STATO SENSORI</translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <translation>IMPOSTAZIONI</translation>
    </message>
    <message>
        <source>Verificare che l&apos;adattatore wifi sia inserito.</source>
        <translation>Verificare che l&apos;adattatore wifi sia inserito.</translation>
    </message>
    <message>
        <source>Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina</source>
        <translation>Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina</translation>
    </message>
</context>
<context>
    <name>SettingsForm_P5</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Tensione</translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <translation>IMPOSTAZIONI</translation>
    </message>
</context>
<context>
    <name>SpeedClean</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPEED CLEAN</source>
        <translation>PULIZIA RAPIDA</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
<context>
    <name>SuccessDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SUCCESS</source>
        <translation>SUCCESSO</translation>
    </message>
</context>
<context>
    <name>SystemInfo</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SYSTEM INFO</source>
        <translation>INFORMAZIONI DI SISTEMA</translation>
    </message>
    <message>
        <source>SoftwareVersion: </source>
        <translation>Versione software: </translation>
    </message>
    <message>
        <source>Firmware Version: </source>
        <translation>Versione firmware: </translation>
    </message>
    <message>
        <source>Frequency: </source>
        <translation>Frequenza: </translation>
    </message>
    <message>
        <source>Serial Number: </source>
        <translation>Numero di serie: </translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Serial number not saved.</source>
        <translation>Numero di serie non salvato.</translation>
    </message>
</context>
<context>
    <name>TreeCleaning</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOUCH SCREEN TO CLEAN TREE</source>
        <translation>TOCCARE LO SCHERMO PER PULIRE L&apos;ASSE</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Push direction and security button continuously.</source>
        <translation>Tenere premuti il tasto di direzione e il tasto di sicurezza.</translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation>Chiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Remove glass before start working.</source>
        <translation>Rimuovere il bicchiere prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Clean Tree.</source>
        <translation>Pulire l&apos;asse.</translation>
    </message>
    <message>
        <source>Push screen continuously.</source>
        <translation>Tenere premuto lo schermo.</translation>
    </message>
    <message>
        <source>Push screen and security button continuously.</source>
        <translation>Tenere premuti lo schermo e il pulsante di sicurezza.</translation>
    </message>
</context>
<context>
    <name>Tutorial</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TutorialList</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TUTORIAL</source>
        <translation>TUTORIAL</translation>
    </message>
</context>
<context>
    <name>WaitResponseCmd</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOADING JOB</source>
        <translation>CARICAMENTO LAVORO</translation>
    </message>
</context>
<context>
    <name>WiFiManager</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GESTIONE WIFI</source>
        <translation>GESTIONE WIFI</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>INSERISCI LA PASSWORD
DELLA CONNESSIONE WIFI: </source>
        <translation>INSERISCI LA PASSWORD
DELLA CONNESSIONE WIFI: </translation>
    </message>
    <message>
        <source>i</source>
        <translation>i</translation>
    </message>
    <message>
        <source>ATTENDERE IL COMPLETAMENTO DELLA PROCEDURA DI CONNESSIONE</source>
        <translation>ATTENDERE IL COMPLETAMENTO DELLA PROCEDURA DI CONNESSIONE</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;ESSID: &lt;br/&gt;AUTENTICATION TYPE: &lt;br/&gt;CONNECTED:&lt;br/&gt;SIGNAL LEVEL:&lt;br/&gt;IP:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;ESSID: &lt;br/&gt;TIPO DI AUTENTICAZIONE: &lt;br/&gt;CONNESSO:&lt;br/&gt;LIVELLO SEGNALE:&lt;br/&gt;IP:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>NOT USABLE</source>
        <translation>NON UTILIZZABILE</translation>
    </message>
    <message>
        <source>INSUFFICIENT</source>
        <translation>INSUFFICIENTE</translation>
    </message>
    <message>
        <source>SUFFICIENT</source>
        <translation>SUFFICIENTE</translation>
    </message>
    <message>
        <source>GOOD</source>
        <translation>BUONO</translation>
    </message>
    <message>
        <source>EXCELLENT</source>
        <translation>OTTIMO</translation>
    </message>
    <message>
        <source>CONNESSIONE WIFI APERTA: </source>
        <translation>CONNESSIONE WIFI APERTA: </translation>
    </message>
    <message>
        <source>La password deve avere una lunghezza maggiore di 7 caratteri</source>
        <translation>La password deve avere una lunghezza maggiore di 7 caratteri</translation>
    </message>
    <message>
        <source>La password deve avere una lunghezza maggiore di 12 caratteri</source>
        <translation>La password deve avere una lunghezza maggiore di 12 caratteri</translation>
    </message>
    <message>
        <source>Il sistema non riesce a connettersi provare a riavviare la macchina e riprovare.</source>
        <translation>Il sistema non riesce a connettersi provare a riavviare la macchina e riprovare.</translation>
    </message>
    <message>
        <source>Verificare la presenza dell&apos;adattatore WiFi</source>
        <translation>Verificare la presenza dell&apos;adattatore WiFi</translation>
    </message>
    <message>
        <source>Connessione non riuscita verificare le password e riprovare.</source>
        <translation>Connessione non riuscita verificare le password e riprovare.</translation>
    </message>
    <message>
        <source>Connessione eseguita con successo, le impostazioni sono state salvate per eseguire la connesione automatica.</source>
        <translation>Connessione eseguita con successo, le impostazioni sono state salvate per eseguire la connesione automatica.</translation>
    </message>
    <message>
        <source>Operazione non disponibile nessuna rete selezionata.</source>
        <translation>Operazione non disponibile nessuna rete selezionata.</translation>
    </message>
    <message>
        <source>ESSID: </source>
        <translation>ESSID: </translation>
    </message>
    <message>
        <source>AUTENTICATION TYPE: </source>
        <translation>TIPO DI AUTENTICAZIONE: </translation>
    </message>
    <message>
        <source>CONNECTED: </source>
        <translation>CONNESSO: </translation>
    </message>
    <message>
        <source>YES</source>
        <translation>SI</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>SIGNAL LEVEL: </source>
        <translation>LIVELLO SEGNALE: </translation>
    </message>
    <message>
        <source>Vuoi cancellare la configurazione della rete attuale?</source>
        <translation>Vuoi cancellare la configurazione della rete attuale?</translation>
    </message>
    <message>
        <source>The settings could not be saved.</source>
        <translation>Impossibile salvare le impostazioni.</translation>
    </message>
</context>
<context>
    <name>emulsionadvancedsettings</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MILLING</source>
        <translation>FRESATURA</translation>
    </message>
    <message>
        <source>rpm</source>
        <translation>rpm</translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation>MONTATURA</translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation>TAGLIO</translation>
    </message>
    <message>
        <source>DEFAULT RECIPE: </source>
        <translation>RICETTA DI FABBRICA: </translation>
    </message>
    <message>
        <source>USER RECIPE: </source>
        <translation>RICETTA UTENTE: </translation>
    </message>
    <message>
        <source> UP</source>
        <translation> SU</translation>
    </message>
    <message>
        <source> DOWN</source>
        <translation> GIÙ</translation>
    </message>
    <message>
        <source>Reload default configuration?</source>
        <translation>Ricaricare la configurazione predefinita?</translation>
    </message>
    <message>
        <source>Reload recipe?</source>
        <translation>Ricaricare la ricetta?</translation>
    </message>
</context>
<context>
    <name>mainline</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAIN LINE SETTINGS</source>
        <translation>RETE ELETTRICA</translation>
    </message>
    <message>
        <source>50</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>60</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>230</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>110</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation>Tensione</translation>
    </message>
</context>
<context>
    <name>quickstart</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P1</source>
        <translation>P1</translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished">0</translation>
    </message>
    <message>
        <source>SET</source>
        <translation>IMPOSTA</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>HOME</translation>
    </message>
    <message>
        <source>START</source>
        <translation>AVVIO</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished">-</translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished">+</translation>
    </message>
    <message>
        <source>AIR
PRESS</source>
        <translation>PRESSA
ARIA</translation>
    </message>
    <message>
        <source>NO
AIR</source>
        <translation>NO
ARIA</translation>
    </message>
    <message>
        <source>AIR
FLOW</source>
        <translation>FLUSSO
ARIA</translation>
    </message>
    <message>
        <source>Select a number of portions greater than zero.</source>
        <translation>Selezionare un numero di porzioni maggiore di zero.</translation>
    </message>
    <message>
        <source>Insert gasket seal before start working.</source>
        <translation>Inserire la guarnizione prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation>Chiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Insert glass before start working.</source>
        <translation>Inserire il bicchiere prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Retry close the machine before start working.</source>
        <translation>Richiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Attendere</translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation>Errore 1</translation>
    </message>
    <message>
        <source>Select a portion weight before start working.</source>
        <translation>Selezionare il peso della porzione prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Cambiare filtro aspirazione aria</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Errore di comunicazione.
Riavviare la macchina.</translation>
    </message>
    <message>
        <source>La combinazione di impostazioni potrebbe provocare dei danni.
Vuoi continuare?</source>
        <translation>La combinazione di impostazioni potrebbe provocare dei danni.
Vuoi continuare?</translation>
    </message>
</context>
<context>
    <name>running</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished">0</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>MILLING</source>
        <translation>FRESATURA</translation>
    </message>
    <message>
        <source>10/10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;p&gt;Velocità Lama:&lt;/p&gt;&lt;p&gt;Velocità Discesa:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;p&gt;Velocità Lama:&lt;/p&gt;&lt;p&gt;Velocità Discesa:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;30A&lt;/p&gt;&lt;p&gt;30°C&lt;/p&gt;&lt;p&gt;102mm&lt;/p&gt;&lt;p&gt;0&lt;/p&gt;&lt;p&gt;0&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;30A&lt;/p&gt;&lt;p&gt;30°C&lt;/p&gt;&lt;p&gt;102mm&lt;/p&gt;&lt;p&gt;0&lt;/p&gt;&lt;p&gt;0&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>P1</source>
        <translation>P1</translation>
    </message>
    <message>
        <source>REQUESTED PORTION</source>
        <translation>PORZIONI RICHIESTE</translation>
    </message>
    <message>
        <source>PORTION PROCESSED</source>
        <translation>PORZIONI LAVORATE</translation>
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIME LEFT</source>
        <translation>TEMPO RIMANENTE</translation>
    </message>
    <message>
        <source>100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation>sec</translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation>MONTATURA</translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation>TAGLIO</translation>
    </message>
    <message>
        <source>Close the machine and push stop button to reset the machine.</source>
        <translation>Chiudere la macchina e premere il pulsante di stop per ripristinarla.</translation>
    </message>
    <message>
        <source>TOO MUCH
PRODUCT.

WANT TO
CONTINUE?</source>
        <translation>TROPPO
PRODOTTO.

VUOI
CONTINUARE?</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>SI</translation>
    </message>
    <message>
        <source>Work log not saved on Usb Device.</source>
        <translation>Registro di lavoro non salvato sulla memoria USB.</translation>
    </message>
    <message>
        <source>The stop did not reach the machine.</source>
        <translation>Lo stop non ha raggiunto la macchina.</translation>
    </message>
</context>
<context>
    <name>speedadvancedsettings</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START</source>
        <translation>AVVIO</translation>
    </message>
    <message>
        <source>MEMORIZE</source>
        <translation>MEMORIZZA</translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished">+</translation>
    </message>
    <message>
        <source>SET</source>
        <translation>IMPOSTA</translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished">-</translation>
    </message>
    <message>
        <source>80g</source>
        <translation>80g</translation>
    </message>
    <message>
        <source>2.85oz</source>
        <translation>2.85oz</translation>
    </message>
    <message>
        <source>+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RESET</source>
        <translation>RESET</translation>
    </message>
    <message>
        <source>SALVATAGGIO ESEGUITO CON SUCCESSO.</source>
        <translation>SALVATAGGIO ESEGUITO CON SUCCESSO.</translation>
    </message>
    <message>
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Cambiare filtro aspirazione aria</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Errore di comunicazione.
Riavviare la macchina.</translation>
    </message>
    <message>
        <source>Select a number of portions greater than zero.</source>
        <translation>Selezionare un numero di porzioni maggiore di zero.</translation>
    </message>
    <message>
        <source>Select a portion weight before start working.</source>
        <translation>Selezionare il peso della porzione prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Insert gasket seal before start working.</source>
        <translation>Inserire la guarnizione prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation>Chiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Insert glass before start working.</source>
        <translation>Inserire il bicchiere prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>Retry close the machine before start working.</source>
        <translation>Richiudere la macchina prima di iniziare la lavorazione.</translation>
    </message>
    <message>
        <source>La combinazione di impostazioni potrebbe provocare dei danni.
Vuoi continuare?</source>
        <translation>La combinazione di impostazioni potrebbe provocare dei danni.
Vuoi continuare?</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation>Attendere</translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation>Errore 1</translation>
    </message>
</context>
</TS>
