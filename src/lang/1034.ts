<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>IGlobals</name>
    <message>
        <source>Kestavon Scanner Pro</source>
        <translation>Kestavon Escáner Pro</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>Configuración global</translation>
    </message>
</context>
</TS>
