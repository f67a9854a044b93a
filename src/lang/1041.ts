<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>IGlobals</name>
    <message>
        <source>Kestavon Scanner Pro</source>
        <translation>Kestavon スキャナー Pro</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>全体設定</translation>
    </message>
</context>
</TS>
