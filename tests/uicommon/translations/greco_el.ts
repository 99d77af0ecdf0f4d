<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el_GR">
<context>
    <name>ProbeScreen</name>
    <message>
        <source>HOME</source>
        <translation>ΑΡΧΙΚΗ</translation>
    </message>
</context>
</TS>
