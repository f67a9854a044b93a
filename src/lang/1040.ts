<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>IGlobals</name>
    <message>
        <source>Kestavon Scanner Pro</source>
        <translation>Kestavon Scanner Pro</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>Impostazioni globali</translation>
    </message>
</context>
</TS>
