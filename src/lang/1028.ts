<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>IGlobals</name>
    <message>
        <source>Kestavon Scanner Pro</source>
        <translation>Kestavon 掃描儀專業版</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>全域設定</translation>
    </message>
</context>
</TS>
