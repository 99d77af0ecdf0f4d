<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>AnomalyWorking</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANOMALY WORKING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATTENZIONE E&apos; STATA RILEVATA UNA PROCEDURA DI FRESATURA ANOMALA.
INTERROMPERE LA PROCEDURA PREMENDO IL PULSANTE DI STOP OPPURE ATTENDERE IL TERMINE DELLA STESSA.</source>
        <translation>WARNING: AN ANOMALOUS MILLING PROCEDURE HAS BEEN DETECTED.
STOP THE PROCEDURE WITH THE STOP BUTTON OR WAIT UNTIL IT ENDS.</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Communication error.
Perform machine restart.</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;AUTO&lt;br /&gt;CLEAN&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;AIR&lt;br /&gt;CIRCUIT&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;REMOVE&lt;br /&gt;THE&lt;br /&gt;BLADES&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPURGA IL CONDOTTO DI AREAZIONE.
POI ESCI DALLA SCHERMATA.</source>
        <translation>PURGE THE AIR DUCT.
THEN LEAVE THE SCREEN.</translation>
    </message>
    <message>
        <source>Place the glass behind the machine.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOTAL TIME:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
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
        <translation>BLADES + SHAFT CLEANING</translation>
    </message>
    <message>
        <source>AUTO
CLEAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(FAST)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOLTO VELOCE</source>
        <translation>VERY FAST</translation>
    </message>
    <message>
        <source>VELOCE</source>
        <translation>FAST</translation>
    </message>
    <message>
        <source>LEGGERA</source>
        <translation>LIGHT</translation>
    </message>
    <message>
        <source>MEDIA</source>
        <translation>MEDIUM</translation>
    </message>
    <message>
        <source>PROFONDA</source>
        <translation>DEEP</translation>
    </message>
    <message>
        <source>MOLTO PROFONDA</source>
        <translation>VERY DEEP</translation>
    </message>
    <message>
        <source>PULIZIA LAME</source>
        <translation>BLADE CLEANING</translation>
    </message>
    <message>
        <source>PULIZIA ALBERO</source>
        <translation>SHAFT CLEANING</translation>
    </message>
    <message>
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Change the air intake filter</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Communication error.
Perform machine restart.</translation>
    </message>
    <message>
        <source>Insert gasket seal before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert glass before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> DOWN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> UP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload default configuration?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload recipe?</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(FAST)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUTO
CLEAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PULIZIA LAME + ALBERO</source>
        <translation>BLADES + SHAFT CLEANING</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Absorption:&lt;/p&gt;&lt;p&gt;Temperature:&lt;/p&gt;&lt;p&gt;Axis Position:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;30A&lt;/p&gt;&lt;p&gt;30°C&lt;/p&gt;&lt;p&gt;102mm&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Aborted From User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Communication error.
Perform machine restart.</translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning there is a recipe with the same name. If you continue with saving, the recipe will be overwritten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il nome della ricetta deve essere di almeno un carattere</source>
        <translation>The recipe name must be at least one character long</translation>
    </message>
    <message>
        <source>Salvataggio eseguito con successo.</source>
        <translation>Saved successfully.</translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRIGHTNESS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCREENSAVER TIME</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Blocking Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Act.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tot.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SoftwareVersion: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Machine With Usb Device Mounted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Saved on Usb Device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not saved on Usb Device.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working Hour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remaining Hour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CAMBIARE IL FILTRO !!</source>
        <translation>CHANGE THE FILTER !!</translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLEAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>200rpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FROZEN PRODUCTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2500rpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3500rpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TECNICAL PROBLEM, CONTACT THE ASSISTANCE</source>
        <translation>TECHNICAL PROBLEM, CONTACT THE ASSISTANCE</translation>
    </message>
    <message>
        <source>ERROR 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR 13</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description E13</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Communication error.
Perform machine restart.</translation>
    </message>
    <message>
        <source>Firmware upgrade not started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware upgrade not ended correctly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait Reset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user settings could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usb memory not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware file not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MANUTENZIONE PROGRAMMA.
CONTATTARE L&apos;ASSISTENZA.</source>
        <translation>SCHEDULED MAINTENANCE.
CONTACT THE SERVICE CENTRE.</translation>
    </message>
    <message>
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Change the air intake filter</translation>
    </message>
    <message>
        <source>Ricorda</source>
        <translation>Remind me</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il sistema non riesce a connettersi provare a riavviare la macchina.</source>
        <translation>The system cannot connect: try restarting the machine.</translation>
    </message>
    <message>
        <source>Verificare che l&apos;adattatore wifi sia inserito.</source>
        <translation>Check that the Wi-Fi adapter is plugged in.</translation>
    </message>
    <message>
        <source>Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina</source>
        <translation>Switch the machine off, plug in the Wi-Fi adapter and switch the machine on again</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Push direction and security button continuously.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SoftwareVersion: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Si vuole resettare il contatore:</source>
        <translation>Do you want to reset the counter:</translation>
    </message>
    <message>
        <source>Restart Machine With Usb Device Mounted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Saved on Usb Device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not saved on Usb Device.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Recipe Saving Error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WORKING TIME BLADE MOTOR : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BLADE MOTOR TEMPERATURE: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAX BLADE MOTOR TEMPERATURE: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAX BLADE MOTOR ABSORPTION: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WORKING TIME TREE MOTOR: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WORKING TIME PUMP: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WORKING TIME FILTER: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MILLING PORTION: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MILLING SMALL GLASS: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MILLING BIG GLASS: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIPPING SMALL GLASS: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIPPING BIG GLASS: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUTTING SMALL GLASS: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUTTING BIG GLASS: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLEANING PERFORMED: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REVISION PORTION: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REVISION COUNTER: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recipe Dettails Saving Error.</source>
        <translation>Recipe Details Saving Error.</translation>
    </message>
    <message>
        <source>Override default setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as new recipe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Override custom recipe or save as new recipe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save recipe.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NO
AIR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AIR
PRESS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AIR
FLOW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COARSE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MEDIUM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FINE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Change the air intake filter</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Communication error.
Perform machine restart.</translation>
    </message>
    <message>
        <source>Insert gasket seal before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert glass before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La combinazione di impostazioni potrebbe provocare dei danni.
Vuoi continuare?</source>
        <translation>This combination of settings could cause damage.
Do you want to continue?</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RECIPE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MEMORY</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MILLING RECIPES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUTTING RECIPES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIPPING RECIPES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected Recipe?</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Absorption:&lt;/p&gt;&lt;p&gt;Temperature:&lt;/p&gt;&lt;p&gt;Axis Position:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;30A&lt;/p&gt;&lt;p&gt;30°C&lt;/p&gt;&lt;p&gt;102mm&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Push screen and security button continuously.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Push screen continuously.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Push direction and security button continuously.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove blade.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert blade.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blade Mounted Incorrectly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blade not Mounted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Communication error.
Perform machine restart.</translation>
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
        <translation>Progress:</translation>
    </message>
    <message>
        <source>Temperatura:</source>
        <translation>Temperature:</translation>
    </message>
    <message>
        <source>Assorbimento:</source>
        <translation>Absorption:</translation>
    </message>
    <message>
        <source>Fresatura:</source>
        <translation>Milling:</translation>
    </message>
    <message>
        <source>MILLING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEFAULT RECIPE: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USER RECIPE: </source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOTAL TIME:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REQUESTED PORTIONS:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REPEAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Much Product.</source>
        <translation>Too Much Product.</translation>
    </message>
    <message>
        <source>Job Aborted From User.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insufficient Portion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Communication error.
Perform machine restart.</translation>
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
        <translation>REMEMBER TO CLEAN THE MACHINE AT THE END OF THE DAY</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RELEASE BLADE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLEAN TREE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove glass before start working.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine Corsa SUP.</source>
        <translation>Upper Limit Sw.</translation>
    </message>
    <message>
        <source>CLOSED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fine Corsa INF.</source>
        <translation>Lower Limit Sw.</translation>
    </message>
    <message>
        <source>Lame Montate</source>
        <translation>Blades Fitted</translation>
    </message>
    <message>
        <source>Porta Bicch. Chiuso</source>
        <translation>Glass Holder Closed</translation>
    </message>
    <message>
        <source>Sgancio Lame</source>
        <translation>Blade Release</translation>
    </message>
    <message>
        <source>Ridondanza BICCH.</source>
        <translation>Glass Redundancy</translation>
    </message>
    <message>
        <source>Porta Guarnizione</source>
        <translation>Gasket Holder</translation>
    </message>
    <message>
        <source>Giri Lame</source>
        <translation>Blade Revs</translation>
    </message>
    <message>
        <source>Giri Stepper</source>
        <translation>Stepper Revs</translation>
    </message>
    <message>
        <source>Fine Corsa BICCH.</source>
        <translation>Glass Limit Sw.</translation>
    </message>
    <message>
        <source>Bicchiere</source>
        <translation>Glass</translation>
    </message>
    <message>
        <source>Posizione Lame</source>
        <translation>Blade Position</translation>
    </message>
    <message>
        <source>Restart Machine With Usb Device Mounted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not saved on Usb Device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Saved on Usb Device.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MONTH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YEAR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOUR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MINUTE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to update the date?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date not saved.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;LANGUAGE&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SERVICE&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;TUTORIAL&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;HOME&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INFO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FIRMWARE UPDATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FACTORY RESET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WIFI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAIN LINE SETTINGS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR STATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SET DATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SENSOR STATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verificare che l&apos;adattatore wifi sia inserito.</source>
        <translation>Check that the Wi-Fi adapter is plugged in.</translation>
    </message>
    <message>
        <source>Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina</source>
        <translation>Switch the machine off, plug in the Wi-Fi adapter and switch the machine on again</translation>
    </message>
    <message>
        <source>Restore the default settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware file not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usb memory not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware upgrade not started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Firmware.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware upgrade not ended correctly.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INFO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <translation type="unfinished"></translation>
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
        <translation>ERROR STATE</translation>
    </message>
    <message>
        <source>WIFI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SENSOR STATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verificare che l&apos;adattatore wifi sia inserito.</source>
        <translation>Check that the Wi-Fi adapter is plugged in.</translation>
    </message>
    <message>
        <source>Spegnere la macchina, inserire adattatore wifi e riaccedere la macchina</source>
        <translation>Switch the machine off, plug in the Wi-Fi adapter and switch the machine on again</translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SETTINGS</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Absorption:&lt;/p&gt;&lt;p&gt;Temperature:&lt;/p&gt;&lt;p&gt;Axis Position:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SoftwareVersion: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Number: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial number not saved.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Absorption:&lt;/p&gt;&lt;p&gt;Temperature:&lt;/p&gt;&lt;p&gt;Axis Position:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Push direction and security button continuously.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove glass before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean Tree.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Push screen continuously.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Push screen and security button continuously.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation>WIFI MANAGER</translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INSERISCI LA PASSWORD
DELLA CONNESSIONE WIFI: </source>
        <translation>ENTER THE PASSWORD
OF THE WIFI CONNECTION: </translation>
    </message>
    <message>
        <source>i</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATTENDERE IL COMPLETAMENTO DELLA PROCEDURA DI CONNESSIONE</source>
        <translation>WAIT FOR THE CONNECTION PROCEDURE TO END</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;ESSID: &lt;br/&gt;AUTENTICATION TYPE: &lt;br/&gt;CONNECTED:&lt;br/&gt;SIGNAL LEVEL:&lt;br/&gt;IP:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;ESSID: &lt;br/&gt;AUTHENTICATION TYPE: &lt;br/&gt;CONNECTED:&lt;br/&gt;SIGNAL LEVEL:&lt;br/&gt;IP:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>NOT USABLE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INSUFFICIENT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SUFFICIENT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GOOD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EXCELLENT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONNESSIONE WIFI APERTA: </source>
        <translation>OPEN WIFI CONNECTION: </translation>
    </message>
    <message>
        <source>La password deve avere una lunghezza maggiore di 7 caratteri</source>
        <translation>The password must be longer than 7 characters</translation>
    </message>
    <message>
        <source>La password deve avere una lunghezza maggiore di 12 caratteri</source>
        <translation>The password must be longer than 12 characters</translation>
    </message>
    <message>
        <source>Il sistema non riesce a connettersi provare a riavviare la macchina e riprovare.</source>
        <translation>The system cannot connect: restart the machine and try again.</translation>
    </message>
    <message>
        <source>Verificare la presenza dell&apos;adattatore WiFi</source>
        <translation>Check that the WiFi adapter is there</translation>
    </message>
    <message>
        <source>Connessione non riuscita verificare le password e riprovare.</source>
        <translation>Connection failed: check the password and try again.</translation>
    </message>
    <message>
        <source>Connessione eseguita con successo, le impostazioni sono state salvate per eseguire la connesione automatica.</source>
        <translation>Connected: the settings have been saved to connect automatically.</translation>
    </message>
    <message>
        <source>Operazione non disponibile nessuna rete selezionata.</source>
        <translation>Operation not available: no network selected.</translation>
    </message>
    <message>
        <source>ESSID: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUTENTICATION TYPE: </source>
        <translation>AUTHENTICATION TYPE: </translation>
    </message>
    <message>
        <source>CONNECTED: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SIGNAL LEVEL: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vuoi cancellare la configurazione della rete attuale?</source>
        <translation>Do you want to delete the configuration of the current network?</translation>
    </message>
    <message>
        <source>The settings could not be saved.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rpm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEFAULT RECIPE: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USER RECIPE: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> UP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> DOWN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload default configuration?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload recipe?</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AIR
PRESS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NO
AIR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AIR
FLOW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Change the air intake filter</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Communication error.
Perform machine restart.</translation>
    </message>
    <message>
        <source>Select a number of portions greater than zero.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a portion weight before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert gasket seal before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert glass before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La combinazione di impostazioni potrebbe provocare dei danni.
Vuoi continuare?</source>
        <translation>This combination of settings could cause damage.
Do you want to continue?</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MILLING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10/10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Assorbimento:&lt;/p&gt;&lt;p&gt;Temperatura:&lt;/p&gt;&lt;p&gt;Posizione Asse:&lt;/p&gt;&lt;p&gt;Velocità Lama:&lt;/p&gt;&lt;p&gt;Velocità Discesa:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Absorption:&lt;/p&gt;&lt;p&gt;Temperature:&lt;/p&gt;&lt;p&gt;Axis Position:&lt;/p&gt;&lt;p&gt;Blade Speed:&lt;/p&gt;&lt;p&gt;Descent Speed:&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;30A&lt;/p&gt;&lt;p&gt;30°C&lt;/p&gt;&lt;p&gt;102mm&lt;/p&gt;&lt;p&gt;0&lt;/p&gt;&lt;p&gt;0&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REQUESTED PORTION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORTION PROCESSED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIME LEFT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WHIPPING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CUTTING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the machine and push stop button to reset the machine.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOO MUCH
PRODUCT.

WANT TO
CONTINUE?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work log not saved on Usb Device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stop did not reach the machine.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MEMORIZE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>80g</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2.85oz</source>
        <translation type="unfinished"></translation>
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
        <source>Cambiare filtro aspirazione aria</source>
        <translation>Change the air intake filter</translation>
    </message>
    <message>
        <source>Comunicarion error.
Perform machine restart.</source>
        <translation>Communication error.
Perform machine restart.</translation>
    </message>
    <message>
        <source>Select a number of portions greater than zero.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a portion weight before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert gasket seal before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert glass before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry close the machine before start working.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La combinazione di impostazioni potrebbe provocare dei danni.
Vuoi continuare?</source>
        <translation>This combination of settings could cause damage.
Do you want to continue?</translation>
    </message>
    <message>
        <source>Wait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RESET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SALVATAGGIO ESEGUITO CON SUCCESSO.</source>
        <translation>SAVED SUCCESSFULLY.</translation>
    </message>
</context>
</TS>
