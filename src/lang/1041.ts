<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>BatchReport</name>
    <message>
        <source>the file does not exist</source>
        <translation>ファイルが存在しません</translation>
    </message>
    <message>
        <source>the file cannot be read as a picture</source>
        <translation>ファイルを画像として読み込めません</translation>
    </message>
    <message>
        <source>its result could not be written: %1</source>
        <translation>結果を書き込めませんでした: %1</translation>
    </message>
    <message>
        <source>it could not be added to the document</source>
        <translation>文書に追加できませんでした</translation>
    </message>
    <message>
        <source>it could not be copied: %1</source>
        <translation>コピーできませんでした: %1</translation>
    </message>
    <message>
        <source>its result could not replace it: %1</source>
        <translation>結果で置き換えられませんでした: %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>ファイルが空です</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete</source>
        <translation>画像が破損しているか不完全です</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 を書き込めませんでした: %2</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed:</source>
        <translation>%2 ページ中 %1 ページを処理できませんでした:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>ほか %1 件</translation>
    </message>
    <message>
        <source>the picture is too large: %1 pixels</source>
        <translation>画像が大きすぎます：%1 ピクセル</translation>
    </message>
    <message>
        <source>the file&apos;s name is not valid text on this system</source>
        <translation>ファイル名がこのシステムで有効な文字列ではありません</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 を保存しました。</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) is stored in blocks too large to read: %2 pixels</source>
        <translation>画像（%1 ピクセル）は大きすぎて読み込めないブロックで保存されています: %2 ピクセル</translation>
    </message>
    <message>
        <source>this TIFF&apos;s layout cannot be read: %1</source>
        <translation>この TIFF の構成は読み込めません: %1</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages and is left as it is: this job changes single pages only</source>
        <translation>%1 ページの TIFF のため、そのままにしました：この処理は単一ページのみを変更します</translation>
    </message>
    <message>
        <source>the chain of its pages breaks off after page %1, so its later pages cannot be read, and it is left as it is: this job changes single pages only</source>
        <translation>ページのつながりが %1 ページ目の後で途切れていて以降のページを読み取れないため、そのままにしました：この処理は単一ページのみを変更します</translation>
    </message>
    <message>
        <source>its pages after page %1 cannot be read: the chain of its pages breaks off there</source>
        <translation>%1 ページ目より後のページを読み取れません：ページのつながりがそこで途切れています</translation>
    </message>
    <message>
        <source>it is a TIFF of 2 pages: page 2 is left out, as only a file&apos;s first page is converted</source>
        <translation>2 ページの TIFF です：ファイルの最初のページだけを変換するため、2 ページ目は含まれません</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file&apos;s first page is converted</source>
        <translation>%1 ページの TIFF です：ファイルの最初のページだけを変換するため、2～%1 ページ目は含まれません</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1、%2 ページ目</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) does not fit in the memory there is</source>
        <translation>画像（%1 ピクセル）が使用できるメモリに収まりません</translation>
    </message>
    <message>
        <source>it could not be processed: %1</source>
        <translation>処理できませんでした: %1</translation>
    </message>
    <message>
        <source>The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).</source>
        <translation>エクスポートは停止されました: %1 は停止前に書き込まれたページだけで保存されました (%3 ページ中 %2 ページ)。</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed, nor could those past a break in a chain of pages:</source>
        <translation>%2 ページ中 %1 ページを処理できませんでした。ページの連なりが途切れた先のページも処理できませんでした:</translation>
    </message>
    <message>
        <source>The pages past a break in a chain of pages could not be read:</source>
        <translation>ページの連なりが途切れた先のページを読み取れませんでした:</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written without part of what their files held:</source>
        <translation>%2 ページ中 %1 ページは、ファイルが持っていた内容の一部を残さずに書き込まれました:</translation>
    </message>
    <message>
        <source>text recognition could not read it</source>
        <translation>文字認識で読み取れませんでした</translation>
    </message>
    <message>
        <source>text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels</source>
        <translation>文字認識では一辺が %1 ピクセルを超える画像を読み取れません：この画像は %2 ピクセルです</translation>
    </message>
    <message>
        <source>the picture is %1, which is not supported</source>
        <translation>画像は%1で、サポートされていません</translation>
    </message>
</context>
<context>
    <name>IAutoPreviewFrame</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>再スキャン</translation>
    </message>
</context>
<context>
    <name>IBackupFrame</name>
    <message>
        <source>File backup</source>
        <translation>ファイルのバックアップ</translation>
    </message>
    <message>
        <source>Do I need to back up the original image before editing?</source>
        <translation>編集前に元の画像をバックアップしますか？</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>バックアップ</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>バックアップしない</translation>
    </message>
    <message>
        <source>Default selection, don&apos;t ask next time</source>
        <translation>この選択を既定にし、次回から確認しない</translation>
    </message>
    <message>
        <source>Backup Settings: Global Settings &gt; General &gt; Picture Editing Settings</source>
        <translation>バックアップ設定：全体設定 &gt; 一般 &gt; 画像編集の設定</translation>
    </message>
</context>
<context>
    <name>IBarcodeFrame</name>
    <message>
        <source>Barcode recognition results</source>
        <translation>バーコード認識結果</translation>
    </message>
    <message>
        <source>No barcode</source>
        <translation>バーコードなし</translation>
    </message>
    <message>
        <source>The barcode content has been saved to exce</source>
        <translation>バーコードの内容を表計算ファイルに保存しました</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>クリップボードにコピー</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>フォルダーを開く</translation>
    </message>
</context>
<context>
    <name>IBatchFrame</name>
    <message>
        <source>Quit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進行状況</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>The watermark content cannot be empty.</source>
        <translation>透かしの内容を入力してください。</translation>
    </message>
    <message>
        <source>File *.pdf</source>
        <translation>ファイル *.pdf</translation>
    </message>
    <message>
        <source>File *.tif</source>
        <translation>ファイル *.tif</translation>
    </message>
    <message>
        <source>The storage location is not allowed to be the same as the current file!</source>
        <translation>保存先を現在のファイルと同じにすることはできません！</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>ファイルの処理が完了しました</translation>
    </message>
    <message>
        <source>File *.%1</source>
        <translation>ファイル *.%1</translation>
    </message>
</context>
<context>
    <name>IBoardToolBar</name>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>ペン</translation>
    </message>
    <message>
        <source>Flash pen</source>
        <translation>蛍光ペン</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>図形</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>太さ</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>透明度</translation>
    </message>
</context>
<context>
    <name>ICameraControlsDialog</name>
    <message>
        <source>Exposure</source>
        <translation>露出</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>フォーカス</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>ズーム</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>パン</translation>
    </message>
    <message>
        <source>Tilt</source>
        <translation>チルト</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>絞り</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>明るさ</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>コントラスト</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>シャープネス</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>ガンマ</translation>
    </message>
    <message>
        <source>White balance</source>
        <translation>ホワイトバランス</translation>
    </message>
    <message>
        <source>Backlight compensation</source>
        <translation>逆光補正</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>ゲイン</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Power line frequency</source>
        <translation>電源周波数</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>50 Hz</source>
        <translation>50 Hz</translation>
    </message>
    <message>
        <source>60 Hz</source>
        <translation>60 Hz</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Camera controls</source>
        <translation>カメラの調整</translation>
    </message>
    <message>
        <source>This camera offers no controls.</source>
        <translation>このカメラには調整できる項目がありません。</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>既定値に戻す</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>The camera is not open.</source>
        <translation>カメラが開かれていません。</translation>
    </message>
</context>
<context>
    <name>ICameraElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>ロック</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
</context>
<context>
    <name>ICameraSettingFrame</name>
    <message>
        <source>Camera settings</source>
        <translation>カメラ設定</translation>
    </message>
    <message>
        <source>Focus:</source>
        <translation>フォーカス：</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>露出：</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>既定値に戻す</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>明るさ：</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>コントラスト：</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>彩度：</translation>
    </message>
    <message>
        <source>Camera:</source>
        <translation>カメラ：</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>解像度：</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>回転：</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>反転：</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>拡大縮小：</translation>
    </message>
    <message>
        <source>Left rotation</source>
        <translation>左に回転</translation>
    </message>
    <message>
        <source>Right rotation</source>
        <translation>右に回転</translation>
    </message>
    <message>
        <source>Y-axis mirror</source>
        <translation>左右反転</translation>
    </message>
    <message>
        <source>X-axis mirror</source>
        <translation>上下反転</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>Photo Mode:</source>
        <translation>撮影モード：</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>B&amp;W</source>
        <translation>白黒</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>グレー</translation>
    </message>
</context>
<context>
    <name>ICaptureFrame</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選択</translation>
    </message>
</context>
<context>
    <name>ICaptureWidget</name>
    <message>
        <source>Leave blank</source>
        <translation>余白を残す</translation>
    </message>
    <message>
        <source>Cut off</source>
        <translation>切り取る</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>画像のトリミング</translation>
    </message>
    <message>
        <source>Set baseline:</source>
        <translation>基準線の設定：</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Cutting method:</source>
        <translation>切り取り方法：</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>注意：</translation>
    </message>
    <message>
        <source>This flag is used to crop all selected images</source>
        <translation>このマークは選択したすべての画像のトリミングに使われます</translation>
    </message>
    <message>
        <source>This dotted line indicates that it is only used to crop the current image</source>
        <translation>この点線は現在の画像のトリミングにのみ使われることを示します</translation>
    </message>
</context>
<context>
    <name>IColorDialog</name>
    <message>
        <source>Select color</source>
        <translation>色の選択</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>More</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選択</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>IColorFrame</name>
    <message>
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>ピンク</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>シアン</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>More</source>
        <translation>その他</translation>
    </message>
</context>
<context>
    <name>IColorPalette</name>
    <message>
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>ピンク</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>シアン</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白</translation>
    </message>
    <message>
        <source>More</source>
        <translation>その他</translation>
    </message>
</context>
<context>
    <name>ICommonTextElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>ロック</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
</context>
<context>
    <name>ICompareWidget</name>
    <message>
        <source>Import File</source>
        <translation>ファイルの読み込み</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraFrame</name>
    <message>
        <source>Continuous shooting</source>
        <translation>連続撮影</translation>
    </message>
    <message>
        <source>A total of continuous</source>
        <translation>連続撮影の合計</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>枚</translation>
    </message>
    <message>
        <source>Determine if a pdf file needs to be composited</source>
        <translation>PDF ファイルを作成するかどうかを選んでください</translation>
    </message>
    <message>
        <source>Or just exit continuous mode!</source>
        <translation>または連続撮影モードを終了します！</translation>
    </message>
    <message>
        <source>Composite PDF file and exit</source>
        <translation>PDF を作成して終了</translation>
    </message>
    <message>
        <source>Exit continuous</source>
        <translation>連続撮影を終了</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraSettingFrame</name>
    <message>
        <source>Continuous settings</source>
        <translation>連続撮影の設定</translation>
    </message>
    <message>
        <source>Continuous Number:</source>
        <translation>撮影枚数：</translation>
    </message>
    <message>
        <source>Time interval:</source>
        <translation>撮影間隔：</translation>
    </message>
    <message>
        <source>Start continuous</source>
        <translation>連続撮影を開始</translation>
    </message>
    <message>
        <source>Please enter quantity and interval</source>
        <translation>枚数と間隔を入力してください</translation>
    </message>
</context>
<context>
    <name>IConvertWidget</name>
    <message>
        <source>Original</source>
        <translation>オリジナル</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>自動調整</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>圧縮なし</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>形式の変換</translation>
    </message>
    <message>
        <source>Select format</source>
        <translation>形式を選択</translation>
    </message>
    <message>
        <source>Export dimensions</source>
        <translation>出力サイズ</translation>
    </message>
    <message>
        <source>Compression mode</source>
        <translation>圧縮方式</translation>
    </message>
</context>
<context>
    <name>IDCardFrame</name>
    <message>
        <source>ID card information read</source>
        <translation>身分証情報の読み取り</translation>
    </message>
    <message>
        <source>People&apos;s Republic of China resident identity card</source>
        <translation>中華人民共和国居民身分証</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>表面</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>氏名：</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>性別：</translation>
    </message>
    <message>
        <source>Nation:</source>
        <translation>民族：</translation>
    </message>
    <message>
        <source>Birthday:</source>
        <translation>生年月日：</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>年</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>住所：</translation>
    </message>
    <message>
        <source>ID card number:</source>
        <translation>身分証番号：</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>裏面</translation>
    </message>
    <message>
        <source>Agency:</source>
        <translation>発行機関：</translation>
    </message>
    <message>
        <source>Validity period:</source>
        <translation>有効期間：</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>画像を保存</translation>
    </message>
    <message>
        <source>Export information</source>
        <translation>情報をエクスポート</translation>
    </message>
    <message>
        <source>Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period</source>
        <translation>氏名,性別,民族,生年月日,住所,身分証番号,発行機関,有効期間</translation>
    </message>
    <message>
        <source>Export was successful</source>
        <translation>エクスポートしました</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>エクスポートに失敗しました</translation>
    </message>
</context>
<context>
    <name>IDocScan</name>
    <message>
        <source>Single scan</source>
        <translation>単一スキャン</translation>
    </message>
    <message>
        <source>Timing scan</source>
        <translation>タイマースキャン</translation>
    </message>
    <message>
        <source>Auto scan</source>
        <translation>自動スキャン</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>デバイスが見つかりません。接続を確認してください…</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>このデバイスではこの機能を使用できません…</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>バーコードを認識できませんでした…</translation>
    </message>
</context>
<context>
    <name>IDocScanLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>カラーモード</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>白黒</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>グレー</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>印影</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>スキャンモード</translation>
    </message>
    <message>
        <source>Single page mode</source>
        <translation>単一ページモード</translation>
    </message>
    <message>
        <source>Auto hole filling</source>
        <translation>穴の自動補正</translation>
    </message>
    <message>
        <source>Remove black border</source>
        <translation>黒枠の除去</translation>
    </message>
    <message>
        <source>Preview after scanning</source>
        <translation>スキャン後にプレビュー</translation>
    </message>
    <message>
        <source>Book mode</source>
        <translation>書籍モード</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>端のトリミング</translation>
    </message>
    <message>
        <source>Finger cots</source>
        <translation>指の除去</translation>
    </message>
    <message>
        <source>Ancient book</source>
        <translation>古書</translation>
    </message>
    <message>
        <source>Remove blank page</source>
        <translation>白紙ページの除去</translation>
    </message>
    <message>
        <source>Card mode</source>
        <translation>カードモード</translation>
    </message>
    <message>
        <source>Up and down</source>
        <translation>上下</translation>
    </message>
    <message>
        <source>Left and right</source>
        <translation>左右</translation>
    </message>
    <message>
        <source>Manual select mode</source>
        <translation>手動選択モード</translation>
    </message>
    <message>
        <source>Multi-target auto edging</source>
        <translation>複数対象の自動トリミング</translation>
    </message>
    <message>
        <source>Code scan mode</source>
        <translation>コードスキャンモード</translation>
    </message>
    <message>
        <source>Original mode</source>
        <translation>オリジナルモード</translation>
    </message>
    <message>
        <source>Camera Settings</source>
        <translation>カメラ設定</translation>
    </message>
</context>
<context>
    <name>IDoccamera</name>
    <message>
        <source>More settings</source>
        <translation>その他の設定</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>撮影</translation>
    </message>
    <message>
        <source>Continuous shooting</source>
        <translation>連続撮影</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>画面録画</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>その他の機能</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>文書</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>証明書</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>人物</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>デバイスが見つかりません。接続を確認してください…</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>デバイスを開けませんでした。デバイスを確認してください…</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>デバイスのパラメーターを設定できませんでした。デバイスを確認してください…</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device....</source>
        <translation>デバイスのプレビューを開けませんでした。デバイスを確認してください…</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>連続撮影を停止</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>連続撮影を一時停止</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>連続撮影を再開</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>連続撮影モードです</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>画面録画を停止</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>画面録画を一時停止</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>画面録画を再開</translation>
    </message>
    <message>
        <source>You are in screen recording mode</source>
        <translation>画面録画モードです</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>処理後に画像が作成されませんでした…</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>バーコードを認識できませんでした…</translation>
    </message>
    <message>
        <source>ID card read failed...</source>
        <translation>身分証を読み取れませんでした…</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF ファイルを保存しました！</translation>
    </message>
</context>
<context>
    <name>IDoccameraItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>身分証を表向きに置いてスキャンを続けてください</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>身分証を裏向きに置いてスキャンを続けてください</translation>
    </message>
    <message>
        <source>Please put the ID card into the card reader slot</source>
        <translation>身分証をカードリーダーのスロットに入れてください</translation>
    </message>
    <message>
        <source>Please manually select the scanning area</source>
        <translation>スキャン範囲を手動で選択してください</translation>
    </message>
</context>
<context>
    <name>IDoccameraLeftbar</name>
    <message>
        <source>Original image</source>
        <translation>元の画像</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>自動トリミング</translation>
    </message>
    <message>
        <source>Multi‑target edging</source>
        <translation>複数対象のトリミング</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>手動モード</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>オートフォーカス</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>画像の補正</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>拡大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>リセット</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>サブカメラ</translation>
    </message>
</context>
<context>
    <name>IDoccameraList</name>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>選択を反転</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected file?</source>
        <translation>選択したファイルを削除しますか？</translation>
    </message>
</context>
<context>
    <name>IDoccameraParameter</name>
    <message>
        <source>Brightness:</source>
        <translation>明るさ：</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>コントラスト：</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>彩度：</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>既定値</translation>
    </message>
</context>
<context>
    <name>IDoccameraPopupbar</name>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>印影</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>白黒</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>グレースケール</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>黒枠の除去</translation>
    </message>
    <message>
        <source>Remove background color</source>
        <translation>背景色の除去</translation>
    </message>
    <message>
        <source>Barcode&amp;QR code</source>
        <translation>バーコードと QR コード</translation>
    </message>
    <message>
        <source>ID card reader</source>
        <translation>身分証リーダー</translation>
    </message>
</context>
<context>
    <name>IDocument</name>
    <message>
        <source>Please select the list file on the left first</source>
        <translation>まず左の一覧からファイルを選択してください</translation>
    </message>
    <message>
        <source>Files List</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Books List</source>
        <translation>書籍</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>ファイルを追加</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>ファイルを削除</translation>
    </message>
    <message>
        <source>Check All/Inverse</source>
        <translation>すべて選択/反転</translation>
    </message>
    <message>
        <source>Check Left All/Inverse</source>
        <translation>左ページをすべて選択/反転</translation>
    </message>
    <message>
        <source>Check Right All/Inverse</source>
        <translation>右ページをすべて選択/反転</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>ファイルの読み込み</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>このファイルを削除しますか？</translation>
    </message>
    <message>
        <source>%1 of %2 pictures could not be backed up to %3.</source>
        <translation>%2 枚中 %1 枚の画像を %3 にバックアップできませんでした。</translation>
    </message>
    <message>
        <source>The backup is successful. Open the backup directory?</source>
        <translation>バックアップしました。バックアップ先のフォルダーを開きますか？</translation>
    </message>
    <message>
        <source>The backup is successful</source>
        <translation>バックアップしました</translation>
    </message>
    <message>
        <source>Batch Print</source>
        <translation>一括印刷</translation>
    </message>
    <message>
        <source>No more pages can be inserted after this page.</source>
        <translation>このページの後にはページを挿入できません。</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>ファイル %1 は既に存在します。</translation>
    </message>
    <message>
        <source>The file could not be replaced.</source>
        <translation>ファイルを置き換えられませんでした。</translation>
    </message>
    <message>
        <source>These files could not be inserted: %1</source>
        <translation>次のファイルを挿入できませんでした：%1</translation>
    </message>
    <message>
        <source>Nothing is printed: none of the pages can be read.</source>
        <translation>印刷されるものはありません：どのページも読み込めません。</translation>
    </message>
    <message>
        <source>Pages that cannot be read are left out of the print.</source>
        <translation>読み込めないページは印刷から除外されます。</translation>
    </message>
    <message>
        <source>%1 - %2 pages</source>
        <translation>%1 - %2 ページ</translation>
    </message>
    <message>
        <source>Of a TIFF of several pages only the first page is printed:</source>
        <translation>複数ページの TIFF は最初のページだけが印刷されます：</translation>
    </message>
</context>
<context>
    <name>IDocumentName</name>
    <message>
        <source>&quot;%1&quot; is only a suffix. Please enter a file name.</source>
        <translation>「%1」は拡張子だけです。ファイル名を入力してください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder. Please enter a file name.</source>
        <translation>「%1」はフォルダーです。ファイル名を入力してください。</translation>
    </message>
    <message>
        <source>The file %1 already exists. Replace it?</source>
        <translation>ファイル %1 は既に存在します。置き換えますか？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name. Please enter a file name.</source>
        <translation>「%1」はファイル名ではありません。ファイル名を入力してください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends with a dot or a space. Please enter the name without it.</source>
        <translation>「%1」の末尾がピリオドまたはスペースです。末尾にそれらを付けずに名前を入力してください。</translation>
    </message>
    <message>
        <source>The file name is too long: this folder takes names of at most %1 bytes, and this one takes %2. Please enter a shorter name.</source>
        <translation>ファイル名が長すぎます: このフォルダーの名前は %1 バイトまでですが、この名前は %2 バイトです。短い名前を入力してください。</translation>
    </message>
    <message>
        <source>The name holds a line break or another control character. Please enter the name without it.</source>
        <translation>名前に改行またはその他の制御文字が含まれています。それを除いた名前を入力してください。</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Please choose a folder that exists.</source>
        <translation>フォルダー %1 は存在しません。存在するフォルダーを選択してください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a path, not a name: a file name cannot hold &quot;/&quot;. Please enter the name without it.</source>
        <translation>「%1」は名前ではなくパスです。ファイル名に「/」は使えません。それを除いた名前を入力してください。</translation>
    </message>
</context>
<context>
    <name>IEditTitle</name>
    <message>
        <source>Website</source>
        <translation>Web サイト</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>File Processing</source>
        <translation>ファイル処理</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>ブックスキャナー</translation>
    </message>
    <message>
        <source>Document Camera</source>
        <translation>書画カメラ</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>カメラスキャナー</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>スキャナー</translation>
    </message>
    <message>
        <source>Screen recording mode</source>
        <translation>画面録画モード</translation>
    </message>
    <message>
        <source>Continuous shooting mode</source>
        <translation>連続撮影モード</translation>
    </message>
    <message>
        <source>Timelapse mode</source>
        <translation>タイムラプスモード</translation>
    </message>
    <message>
        <source>Automatic scanning mode</source>
        <translation>自動スキャンモード</translation>
    </message>
</context>
<context>
    <name>IEraseFrame</name>
    <message>
        <source>Eraser:</source>
        <translation>消しゴム：</translation>
    </message>
</context>
<context>
    <name>IFFmpegApi</name>
    <message>
        <source>Failed to open input stream device</source>
        <translation>入力ストリームのデバイスを開けませんでした</translation>
    </message>
    <message>
        <source>Initialization output failed</source>
        <translation>出力の初期化に失敗しました</translation>
    </message>
</context>
<context>
    <name>IFigureFrame</name>
    <message>
        <source>Straight line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>円</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>楕円</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>四角形</translation>
    </message>
    <message>
        <source>Arrow line</source>
        <translation>矢印</translation>
    </message>
</context>
<context>
    <name>IFilterWidget</name>
    <message>
        <source>Color mode</source>
        <translation>カラーモード</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>カラーモード</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>白黒モード</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>グレーモード</translation>
    </message>
    <message>
        <source>Stamp Seal Mode</source>
        <translation>印影モード</translation>
    </message>
    <message>
        <source>Anti-counterfeiting</source>
        <translation>偽造防止</translation>
    </message>
</context>
<context>
    <name>IFirmwareUpgrader</name>
    <message>
        <source>Idle</source>
        <translation>待機中</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>確認中</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>ダウンロード中</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>検証中</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>書き込み中</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>再起動中</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>キャンセル済み</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>Device info is invalid, please call setDeviceInfo() first</source>
        <translation>デバイス情報が無効です。先に setDeviceInfo() を呼び出してください</translation>
    </message>
    <message>
        <source>Failed to download version.json: %1</source>
        <translation>version.json をダウンロードできませんでした：%1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>更新先のアドレスは HTTPS である必要があります</translation>
    </message>
    <message>
        <source>Downloaded version.json is empty</source>
        <translation>ダウンロードした version.json が空です</translation>
    </message>
    <message>
        <source>HTTP error: %1</source>
        <translation>HTTP エラー：%1</translation>
    </message>
    <message>
        <source>JSON parsing failed: %1</source>
        <translation>JSON を解析できませんでした：%1</translation>
    </message>
    <message>
        <source>version.json root is not an object</source>
        <translation>version.json のルートがオブジェクトではありません</translation>
    </message>
    <message>
        <source>version.json missing &apos;devices&apos; array</source>
        <translation>version.json に &apos;devices&apos; 配列がありません</translation>
    </message>
    <message>
        <source>No matching device found: %1 VID=%2, PID=%3, HW=%4</source>
        <translation>一致するデバイスが見つかりません：%1 VID=%2, PID=%3, HW=%4</translation>
    </message>
    <message>
        <source>Current state does not allow upgrade: %1</source>
        <translation>現在の状態ではアップグレードできません：%1</translation>
    </message>
    <message>
        <source>Cannot save file: %1</source>
        <translation>ファイルを保存できません：%1</translation>
    </message>
    <message>
        <source>Failed to download firmware: %1</source>
        <translation>ファームウェアをダウンロードできませんでした：%1</translation>
    </message>
    <message>
        <source>Downloaded firmware file is empty</source>
        <translation>ダウンロードしたファームウェアファイルが空です</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded.</source>
        <translation>サーバーにファームウェアファイルがありません (HTTP 404)。ファームウェアがアップロードされているか確認してください。</translation>
    </message>
    <message>
        <source>Access denied to firmware file (HTTP 403).</source>
        <translation>ファームウェアファイルへのアクセスが拒否されました (HTTP 403)。</translation>
    </message>
    <message>
        <source>Firmware download failed, HTTP: %1</source>
        <translation>ファームウェアのダウンロードに失敗しました。HTTP：%1</translation>
    </message>
    <message>
        <source>Cannot open file for verification: %1</source>
        <translation>検証のためにファイルを開けません：%1</translation>
    </message>
    <message>
        <source>MD5 calculation failed</source>
        <translation>MD5 を計算できませんでした</translation>
    </message>
    <message>
        <source>MD5 verification failed
Expected: %1
Actual: %2</source>
        <translation>MD5 の検証に失敗しました
期待値：%1
実際の値：%2</translation>
    </message>
    <message>
        <source>Firmware upgrade completed successfully!</source>
        <translation>ファームウェアのアップグレードが完了しました！</translation>
    </message>
    <message>
        <source>Failed to start burn</source>
        <translation>書き込みを開始できませんでした</translation>
    </message>
    <message>
        <source>Unknown network error</source>
        <translation>不明なネットワークエラー</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404).</source>
        <translation>サーバーにファームウェアファイルがありません (HTTP 404)。</translation>
    </message>
    <message>
        <source>Download version.json timeout</source>
        <translation>version.json のダウンロードがタイムアウトしました</translation>
    </message>
    <message>
        <source>Download firmware timeout</source>
        <translation>ファームウェアのダウンロードがタイムアウトしました</translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation>操作がタイムアウトしました</translation>
    </message>
    <message>
        <source>%1 (retried %2 times)</source>
        <translation>%1（%2 回再試行しました）</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>ホスト %1 が見つかりません</translation>
    </message>
</context>
<context>
    <name>IGlobals</name>
    <message>
        <source>Kestavon Scanner Pro</source>
        <translation>Kestavon Scanner Pro</translation>
    </message>
</context>
<context>
    <name>IHomeWidget</name>
    <message>
        <source>Export</source>
        <translation>エクスポート</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>形式の変換</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>Image compression</source>
        <translation>画像の圧縮</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>印刷</translation>
    </message>
    <message>
        <source>Image processing</source>
        <translation>画像処理</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>カラーモード</translation>
    </message>
    <message>
        <source>Color balance</source>
        <translation>カラーバランス</translation>
    </message>
    <message>
        <source>Holes filling</source>
        <translation>穴埋め</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>透かし</translation>
    </message>
    <message>
        <source>e-Signature</source>
        <translation>電子署名</translation>
    </message>
    <message>
        <source>Size adjusment</source>
        <translation>サイズ調整</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>画像のトリミング</translation>
    </message>
    <message>
        <source>Image rotate</source>
        <translation>画像の回転</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>サイズの統一</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>AI アシスタント</translation>
    </message>
</context>
<context>
    <name>IHotkeySetting</name>
    <message>
        <source>Please enter the new shortcut directly on the keyboard</source>
        <translation>新しいショートカットキーをキーボードで直接押してください</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>スペース</translation>
    </message>
</context>
<context>
    <name>IImageTansformThread</name>
    <message>
        <source>the page format has no size</source>
        <translation>ページ形式にサイズがありません</translation>
    </message>
    <message>
        <source>the naming rule is incomplete</source>
        <translation>命名規則が不完全です</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 は既に存在します</translation>
    </message>
    <message>
        <source>the PDF writer could not start</source>
        <translation>PDF の書き込みを開始できませんでした</translation>
    </message>
    <message>
        <source>none of its pages could be read</source>
        <translation>どのページも読み込めませんでした</translation>
    </message>
    <message>
        <source>the TIF writer failed</source>
        <translation>TIF の書き込みに失敗しました</translation>
    </message>
    <message>
        <source>the OFD package could not be made</source>
        <translation>OFD パッケージを作成できませんでした</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>画像をエンコードできません</translation>
    </message>
    <message>
        <source>the file number cannot be stored in the settings file</source>
        <translation>ファイル番号を設定ファイルに保存できません</translation>
    </message>
    <message>
        <source>the PDF writer failed</source>
        <translation>PDF の書き込みに失敗しました</translation>
    </message>
    <message>
        <source>there is not enough memory for it</source>
        <translation>メモリが足りません</translation>
    </message>
    <message>
        <source>a page with a side of 32767 pixels or more can only be turned by quarter turns</source>
        <translation>一辺が 32767 ピクセル以上のページは 90 度単位でしか回転できません</translation>
    </message>
</context>
<context>
    <name>IImgListItem</name>
    <message>
        <source>Replacement Scan</source>
        <translation>スキャンで置換</translation>
    </message>
    <message>
        <source>Scan Insertion</source>
        <translation>スキャンを挿入</translation>
    </message>
    <message>
        <source>File Replacement</source>
        <translation>ファイルで置換</translation>
    </message>
    <message>
        <source>File Insertion</source>
        <translation>ファイルを挿入</translation>
    </message>
</context>
<context>
    <name>IJumpFrame</name>
    <message>
        <source>Scan type switch</source>
        <translation>スキャン種類の切り替え</translation>
    </message>
    <message>
        <source>Please select the scan type.</source>
        <translation>スキャンの種類を選択してください。</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>カメラスキャナー</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>ブックスキャナー</translation>
    </message>
</context>
<context>
    <name>IMagnifierFrame</name>
    <message>
        <source>Magnifier</source>
        <translation>拡大鏡</translation>
    </message>
</context>
<context>
    <name>IMsgBox</name>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>IOTA</name>
    <message>
        <source>No device detected, please check the USB connection.</source>
        <translation>デバイスが検出されません。USB 接続を確認してください。</translation>
    </message>
    <message>
        <source>Your device firmware is already up to date.</source>
        <translation>デバイスのファームウェアは最新です。</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>Device Name:      %1
Hardware Version: %2  -&gt;  %3
Firmware Version: %4  -&gt;  %5

Release Notes:
%6</source>
        <translation>デバイス名：%1
ハードウェアバージョン：%2  -&gt;  %3
ファームウェアバージョン：%4  -&gt;  %5

リリースノート：
%6</translation>
    </message>
    <message>
        <source>Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting.</source>
        <translation>ファームウェアのアップグレードが完了しました！デバイスを再起動しています。しばらく待ってから再接続してください。</translation>
    </message>
    <message>
        <source>Your software is already up to date.</source>
        <translation>ソフトウェアは最新です。</translation>
    </message>
    <message>
        <source>The update has been downloaded. The application will restart to apply the changes.</source>
        <translation>更新をダウンロードしました。変更を適用するためアプリケーションを再起動します。</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>更新を確認しています...</translation>
    </message>
</context>
<context>
    <name>IOcrEngine</name>
    <message>
        <source>Error while loading ABBYY FineReader Engine</source>
        <translation>ABBYY FineReader Engine の読み込み中にエラーが発生しました</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>不明なエラー</translation>
    </message>
    <message>
        <source>The file %1 could not be created (%2).</source>
        <translation>ファイル %1 を作成できませんでした（%2）。</translation>
    </message>
    <message>
        <source>The file %1 could not be written (%2).</source>
        <translation>ファイル %1 を書き込めませんでした（%2）。</translation>
    </message>
    <message>
        <source>The recognition data for %1 is not installed.</source>
        <translation>%1 の認識データがインストールされていません。</translation>
    </message>
    <message>
        <source>The recognition data folder %1 does not exist.</source>
        <translation>認識データのフォルダー %1 が存在しません。</translation>
    </message>
    <message>
        <source>The picture %1 could not be read.</source>
        <translation>画像 %1 を読み取れませんでした。</translation>
    </message>
</context>
<context>
    <name>IOcrFrame</name>
    <message>
        <source>Text recognition</source>
        <translation>文字認識</translation>
    </message>
    <message>
        <source>Currently selected language:</source>
        <translation>現在選択されている言語：</translation>
    </message>
    <message>
        <source>Please select language:</source>
        <translation>言語を選択してください：</translation>
    </message>
    <message>
        <source>Export file type:</source>
        <translation>出力ファイルの種類：</translation>
    </message>
    <message>
        <source>Generate progress:</source>
        <translation>作成の進行状況：</translation>
    </message>
    <message>
        <source>Start OCR</source>
        <translation>OCR を開始</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>先に言語を選択してください！</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>ファイルの処理が完了しました</translation>
    </message>
</context>
<context>
    <name>IOcrWidget</name>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Select language:</source>
        <translation>言語の選択：</translation>
    </message>
    <message>
        <source>Export format:</source>
        <translation>出力形式：</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>先に言語を選択してください！</translation>
    </message>
</context>
<context>
    <name>IOnlineProgressFrame</name>
    <message>
        <source>Online Upgrade</source>
        <translation>オンラインアップグレード</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進行状況</translation>
    </message>
    <message>
        <source>Firmware Online Upgrade</source>
        <translation>ファームウェアのオンラインアップグレード</translation>
    </message>
    <message>
        <source>Software Online Upgrade</source>
        <translation>ソフトウェアのオンラインアップグレード</translation>
    </message>
    <message>
        <source>During the upgrade process, please do not power off, close the software, or unplug the device.</source>
        <translation>アップグレード中は、電源を切ったり、ソフトウェアを閉じたり、デバイスを取り外したりしないでください。</translation>
    </message>
    <message>
        <source>During the update process, please do not power off or close the software.</source>
        <translation>更新中は、電源を切ったりソフトウェアを閉じたりしないでください。</translation>
    </message>
    <message>
        <source>Firmware upgrade is in progress and cannot be canceled.</source>
        <translation>ファームウェアのアップグレード中のため、キャンセルできません。</translation>
    </message>
</context>
<context>
    <name>IOutputRows</name>
    <message>
        <source>File name:</source>
        <translation>ファイル名：</translation>
    </message>
    <message>
        <source>Storage path:</source>
        <translation>保存先：</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>フォルダーを変更</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>変更しますか？</translation>
    </message>
</context>
<context>
    <name>IParameterWidget</name>
    <message>
        <source>Color balance</source>
        <translation>カラーバランス</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>露出</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色相</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>彩度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>コントラスト</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>シャープネス</translation>
    </message>
</context>
<context>
    <name>IPdfFrame</name>
    <message>
        <source>PDF Generator</source>
        <translation>PDF の作成</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF ファイルを保存しました！</translation>
    </message>
    <message>
        <source>The PDF file could not be saved!</source>
        <translation>PDF ファイルを保存できませんでした！</translation>
    </message>
    <message>
        <source>TIF Generator</source>
        <translation>TIF の作成</translation>
    </message>
    <message>
        <source>TIF file saved successfully!</source>
        <translation>TIF ファイルを保存しました！</translation>
    </message>
    <message>
        <source>The TIF file could not be saved!</source>
        <translation>TIF ファイルを保存できませんでした！</translation>
    </message>
    <message>
        <source>OFD Generator</source>
        <translation>OFD の作成</translation>
    </message>
    <message>
        <source>OFD file saved successfully!</source>
        <translation>OFD ファイルを保存しました！</translation>
    </message>
    <message>
        <source>The OFD file could not be saved!</source>
        <translation>OFD ファイルを保存できませんでした！</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>画像を追加</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上へ移動</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下へ移動</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>先頭へ</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>末尾へ</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>逆順</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>番号</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>画像ファイル</translation>
    </message>
    <message>
        <source>Export picture mode:</source>
        <translation>画像の出力モード：</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>元のサイズ</translation>
    </message>
    <message>
        <source>Equivalently centered</source>
        <translation>縦横比を保って中央</translation>
    </message>
    <message>
        <source>Adaptive size</source>
        <translation>サイズを自動調整</translation>
    </message>
    <message>
        <source>Compress mode:</source>
        <translation>圧縮方式：</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>圧縮なし</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>Build progress:</source>
        <translation>作成の進行状況：</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Picture Preview</source>
        <translation>画像のプレビュー</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>ファイルの読み込み</translation>
    </message>
    <message>
        <source>Please add a picture first</source>
        <translation>先に画像を追加してください</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 を保存しました。</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 は保存されませんでした。</translation>
    </message>
</context>
<context>
    <name>IPopupButton</name>
    <message>
        <source>Thumbnail</source>
        <translation>サムネイル</translation>
    </message>
</context>
<context>
    <name>IRecordVideoFrame</name>
    <message>
        <source>Exit recording</source>
        <translation>録画を終了</translation>
    </message>
    <message>
        <source>Complete screen recording</source>
        <translation>画面録画を完了</translation>
    </message>
    <message>
        <source>Do you want to open the screen recording file directory?</source>
        <translation>画面録画ファイルのフォルダーを開きますか？</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>フォルダーを開く</translation>
    </message>
</context>
<context>
    <name>IRenameWidget</name>
    <message>
        <source>Rename</source>
        <translation>名前の変更</translation>
    </message>
    <message>
        <source>Naming rules:</source>
        <translation>命名規則：</translation>
    </message>
    <message>
        <source>Prefix+Number</source>
        <translation>接頭辞+番号</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>接頭辞：</translation>
    </message>
    <message>
        <source>No more than 5 characters, can be empty, cannot end with a number or space</source>
        <translation>5 文字以内。空欄可。数字や空白で終わることはできません</translation>
    </message>
    <message>
        <source>Number length:</source>
        <translation>番号の桁数：</translation>
    </message>
    <message>
        <source>Number start:</source>
        <translation>開始番号：</translation>
    </message>
    <message>
        <source>Number increment:</source>
        <translation>番号の増分：</translation>
    </message>
    <message>
        <source>File rename preview:</source>
        <translation>名前変更のプレビュー：</translation>
    </message>
</context>
<context>
    <name>IReplacingFile</name>
    <message>
        <source>nothing was written</source>
        <translation>何も書き込まれませんでした</translation>
    </message>
</context>
<context>
    <name>IRotateWidget</name>
    <message>
        <source>Image rotate</source>
        <translation>画像の回転</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>変更なし</translation>
    </message>
    <message>
        <source>90º CW Rotation</source>
        <translation>時計回りに 90° 回転</translation>
    </message>
    <message>
        <source>90º CCW Rotation</source>
        <translation>反時計回りに 90° 回転</translation>
    </message>
    <message>
        <source>180° Rotation</source>
        <translation>180° 回転</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>上下反転</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>左右反転</translation>
    </message>
    <message>
        <source>Fine adjust</source>
        <translation>微調整</translation>
    </message>
</context>
<context>
    <name>IScanner</name>
    <message>
        <source>Take Pictures</source>
        <translation>撮影</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>デバイスを開けませんでした。デバイスを確認してください…</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>デバイスのパラメーターを設定できませんでした。デバイスを確認してください…</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>デバイスのプレビューを開けませんでした。デバイスを確認してください…</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>連続撮影を停止</translation>
    </message>
    <message>
        <source>Stop automatic scanning</source>
        <translation>自動スキャンを停止</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>連続撮影を一時停止</translation>
    </message>
    <message>
        <source>Pause automatic scanning</source>
        <translation>自動スキャンを一時停止</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>連続撮影を再開</translation>
    </message>
    <message>
        <source>Resume automatic scanning</source>
        <translation>自動スキャンを再開</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>連続撮影モードです</translation>
    </message>
    <message>
        <source>You have entered automatic scanning mode</source>
        <translation>自動スキャンモードになりました</translation>
    </message>
    <message>
        <source>The scan failed...</source>
        <translation>スキャンに失敗しました…</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>処理後に画像が作成されませんでした…</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF ファイルを保存しました！</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>スキャン設定</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>スキャンモード</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>デバイスが見つかりません。接続を確認してください…</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>このデバイスではこの機能を使用できません…</translation>
    </message>
    <message>
        <source>The scanner&apos;s lights and laser cannot be driven: this system shows no roll control for the camera. Install the rule with &quot;sudo make install-udev-rule&quot; (README, Cameras).</source>
        <translation>スキャナーのライトとレーザーを制御できません：このシステムではカメラのロール制御が表示されません。「sudo make install-udev-rule」でルールをインストールしてください（README、Cameras）。</translation>
    </message>
</context>
<context>
    <name>IScannerItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>身分証を表向きに置いてスキャンを続けてください</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>身分証を裏向きに置いてスキャンを続けてください</translation>
    </message>
    <message>
        <source>Documents within the area will be split</source>
        <translation>範囲内の文書は分割されます</translation>
    </message>
    <message>
        <source>Please manually box the area</source>
        <translation>範囲を手動で囲んでください</translation>
    </message>
</context>
<context>
    <name>IScannerLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>カラーモード</translation>
    </message>
    <message>
        <source>Stamp Mode</source>
        <translation>印影モード</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>白黒モード</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>グレーモード</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>文書モード</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>書籍モード</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>手動モード</translation>
    </message>
    <message>
        <source>Certificate Mode</source>
        <translation>証明書モード</translation>
    </message>
    <message>
        <source>Original Mode</source>
        <translation>オリジナルモード</translation>
    </message>
</context>
<context>
    <name>IScannerPopupbar</name>
    <message>
        <source>Manual Scan</source>
        <translation>手動スキャン</translation>
    </message>
    <message>
        <source>Auto Scan</source>
        <translation>自動スキャン</translation>
    </message>
    <message>
        <source>Continuous Scan</source>
        <translation>連続スキャン</translation>
    </message>
</context>
<context>
    <name>IScannerSettingFrame</name>
    <message>
        <source>Resolution Setting</source>
        <translation>解像度の設定</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>書籍モード</translation>
    </message>
    <message>
        <source>Delete blank pages</source>
        <translation>白紙ページを削除</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>端のトリミング</translation>
    </message>
    <message>
        <source>Auto paging left and right</source>
        <translation>左右ページの自動分割</translation>
    </message>
    <message>
        <source>Ancient books</source>
        <translation>古書</translation>
    </message>
    <message>
        <source>Finger-cots</source>
        <translation>指の除去</translation>
    </message>
    <message>
        <source>Identification Mode</source>
        <translation>証明書モード</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>分割</translation>
    </message>
    <message>
        <source>Merge up and down</source>
        <translation>上下に結合</translation>
    </message>
    <message>
        <source>Merge left and right</source>
        <translation>左右に結合</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>文書モード</translation>
    </message>
    <message>
        <source>Auto preview</source>
        <translation>自動プレビュー</translation>
    </message>
    <message>
        <source>Hole filling</source>
        <translation>穴埋め</translation>
    </message>
    <message>
        <source>Correct text direction</source>
        <translation>文字の向きを補正</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>黒枠の除去</translation>
    </message>
</context>
<context>
    <name>ISelectPreviewWidget</name>
    <message>
        <source>Click anywhere with the mouse to exit the preview</source>
        <translation>マウスでどこかをクリックするとプレビューを終了します</translation>
    </message>
    <message>
        <source>Please manually box select the preview area</source>
        <translation>プレビュー範囲を手動で囲んで選択してください</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>全体設定</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>透かし</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Software name:</source>
        <translation>ソフトウェア名：</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>バージョン：</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>ソフトウェア更新</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>ファームウェア更新</translation>
    </message>
    <message>
        <source>Language settings</source>
        <translation>言語設定</translation>
    </message>
    <message>
        <source>Scanning sound</source>
        <translation>スキャン音</translation>
    </message>
    <message>
        <source>Not play</source>
        <translation>再生しない</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>再生する</translation>
    </message>
    <message>
        <source>Image editing backup settings</source>
        <translation>画像編集時のバックアップ設定</translation>
    </message>
    <message>
        <source>Ask every time before editing</source>
        <translation>編集のたびに確認する</translation>
    </message>
    <message>
        <source>Automatic backup by default</source>
        <translation>常に自動でバックアップする</translation>
    </message>
    <message>
        <source>No backup by default</source>
        <translation>常にバックアップしない</translation>
    </message>
    <message>
        <source>Image format settings</source>
        <translation>画像形式の設定</translation>
    </message>
    <message>
        <source>Video format settings</source>
        <translation>動画形式の設定</translation>
    </message>
    <message>
        <source>MJPG Compression ratio</source>
        <translation>MJPG 圧縮率</translation>
    </message>
    <message>
        <source>Compression ratio:</source>
        <translation>圧縮率：</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>値：</translation>
    </message>
    <message>
        <source>Restart the software, to activate the language setting.</source>
        <translation>言語設定を有効にするため、ソフトウェアを再起動します。</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>スキャン</translation>
    </message>
    <message>
        <source>File storage path</source>
        <translation>ファイルの保存先</translation>
    </message>
    <message>
        <source>Images:</source>
        <translation>画像：</translation>
    </message>
    <message>
        <source>Videos:</source>
        <translation>動画：</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>文書：</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>フォルダーを変更</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Automatically generate image folders with date</source>
        <translation>日付ごとの画像フォルダーを自動作成する</translation>
    </message>
    <message>
        <source>Naming rules</source>
        <translation>命名規則</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>接頭辞</translation>
    </message>
    <message>
        <source>Number start</source>
        <translation>開始番号</translation>
    </message>
    <message>
        <source>Number length</source>
        <translation>番号の桁数</translation>
    </message>
    <message>
        <source>Number increment</source>
        <translation>番号の増分</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Processing file, unable to modify image path!</source>
        <translation>ファイルの処理中のため、画像の保存先を変更できません！</translation>
    </message>
    <message>
        <source>The cached data will be all cleared. Are you sure to change the storage path?</source>
        <translation>キャッシュデータはすべて消去されます。保存先を変更しますか？</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>変更しますか？</translation>
    </message>
    <message>
        <source>Watermark content:</source>
        <translation>透かしの内容：</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>透かしの文字を入力してください</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>日時</translation>
    </message>
    <message>
        <source>Watermark font:</source>
        <translation>透かしのフォント：</translation>
    </message>
    <message>
        <source>Watermark size:</source>
        <translation>透かしのサイズ：</translation>
    </message>
    <message>
        <source>Watermark color:</source>
        <translation>透かしの色：</translation>
    </message>
    <message>
        <source>Watermark position:</source>
        <translation>透かしの位置：</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>透明度：</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>確認中...</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 はフォルダーではなくファイルです</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>%1 に画像を保存できません: %2</translation>
    </message>
    <message>
        <source>the folder is not a full path</source>
        <translation>フォルダーが完全なパスではありません</translation>
    </message>
    <message>
        <source>Choose one folder; the name field holds several: %1</source>
        <translation>フォルダーを1つ選択してください。名前欄に複数の名前があります: %1</translation>
    </message>
    <message>
        <source>No single folder was chosen.</source>
        <translation>フォルダーが1つに選ばれていません。</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 はフォルダーではありません</translation>
    </message>
    <message>
        <source>The videos cannot be saved in %1: %2</source>
        <translation>%1 に動画を保存できません: %2</translation>
    </message>
    <message>
        <source>The documents cannot be saved in %1: %2</source>
        <translation>%1 に文書を保存できません: %2</translation>
    </message>
</context>
<context>
    <name>ISmallCamera</name>
    <message>
        <source>Merge photos</source>
        <translation>写真を結合</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>カメラを切り替え</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Secondary camera not recognized</source>
        <translation>サブカメラが認識されません</translation>
    </message>
</context>
<context>
    <name>ISoftwareUpgrader</name>
    <message>
        <source>App ID or version is empty</source>
        <translation>アプリ ID またはバージョンが空です</translation>
    </message>
    <message>
        <source>Network Error: %1</source>
        <translation>ネットワークエラー：%1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>更新先のアドレスは HTTPS である必要があります</translation>
    </message>
    <message>
        <source>Failed to parse version.json or app not found</source>
        <translation>version.json を解析できないか、アプリが見つかりません</translation>
    </message>
    <message>
        <source>Server file list is incomplete</source>
        <translation>サーバーのファイル一覧が不完全です</translation>
    </message>
    <message>
        <source>Server file list is empty</source>
        <translation>サーバーのファイル一覧が空です</translation>
    </message>
    <message>
        <source>Failed to download or save file: %1</source>
        <translation>ファイルをダウンロードまたは保存できませんでした：%1</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>ホスト %1 が見つかりません</translation>
    </message>
    <message>
        <source>Failed to verify file: %1</source>
        <translation>ファイルを検証できませんでした：%1</translation>
    </message>
    <message>
        <source>No data received for %1 s</source>
        <translation>%1 秒間データを受信しませんでした</translation>
    </message>
</context>
<context>
    <name>ISpotlightWidget</name>
    <message>
        <source>Shape</source>
        <translation>形</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>ISwitchButton</name>
    <message>
        <source>On</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
</context>
<context>
    <name>ITempWidget</name>
    <message>
        <source>Processing...</source>
        <translation>処理中…</translation>
    </message>
</context>
<context>
    <name>ITextElementToolBar</name>
    <message>
        <source>color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>太字</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>下線</translation>
    </message>
</context>
<context>
    <name>IThicknessFrame</name>
    <message>
        <source>1 thickness</source>
        <translation>太さ 1</translation>
    </message>
    <message>
        <source>3 thickness</source>
        <translation>太さ 3</translation>
    </message>
    <message>
        <source>5 thickness</source>
        <translation>太さ 5</translation>
    </message>
    <message>
        <source>7 thickness</source>
        <translation>太さ 7</translation>
    </message>
    <message>
        <source>10 thickness</source>
        <translation>太さ 10</translation>
    </message>
    <message>
        <source>20 thickness</source>
        <translation>太さ 20</translation>
    </message>
    <message>
        <source>30 thickness</source>
        <translation>太さ 30</translation>
    </message>
</context>
<context>
    <name>ITimelapseFrame</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Please select a delayed shooting timing time</source>
        <translation>タイムラプスの撮影間隔を選択してください</translation>
    </message>
</context>
<context>
    <name>ITimerWidget</name>
    <message>
        <source>Recording...</source>
        <translation>録画中…</translation>
    </message>
    <message>
        <source>Screen recording failed to initialize, please check...</source>
        <translation>画面録画を初期化できませんでした。確認してください…</translation>
    </message>
    <message>
        <source>Frame(%1)</source>
        <translation>フレーム(%1)</translation>
    </message>
    <message>
        <source>Timelapse...</source>
        <translation>タイムラプス撮影中…</translation>
    </message>
    <message>
        <source>Thumbnail(%1)</source>
        <translation>枚数(%1)</translation>
    </message>
    <message>
        <source>Continuous...</source>
        <translation>連続撮影中…</translation>
    </message>
    <message>
        <source>Auto Scan...</source>
        <translation>自動スキャン中…</translation>
    </message>
    <message>
        <source>Screen recording is abnormal...</source>
        <translation>画面録画に異常があります…</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>一時停止中</translation>
    </message>
</context>
<context>
    <name>ITranslateWidget</name>
    <message>
        <source>Exit AI photo translation</source>
        <translation>AI 写真翻訳を終了</translation>
    </message>
    <message>
        <source>AI Photo Translation Preview</source>
        <translation>AI 写真翻訳のプレビュー</translation>
    </message>
    <message>
        <source>Click snap button for AI picture translation</source>
        <translation>撮影ボタンをクリックすると AI で画像を翻訳します</translation>
    </message>
    <message>
        <source>Photo translation failed, please check if the network connection is normal</source>
        <translation>写真の翻訳に失敗しました。ネットワーク接続を確認してください</translation>
    </message>
</context>
<context>
    <name>ITransparentFrame</name>
    <message>
        <source>Transparency:</source>
        <translation>透明度：</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
</context>
<context>
    <name>IUnifiedFormatWidget</name>
    <message>
        <source>A3-Horizontal</source>
        <translation>A3 横</translation>
    </message>
    <message>
        <source>A3-Vertical</source>
        <translation>A3 縦</translation>
    </message>
    <message>
        <source>A4-Horizontal</source>
        <translation>A4 横</translation>
    </message>
    <message>
        <source>A4-Vertical</source>
        <translation>A4 縦</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>変更なし</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Overspread</source>
        <translation>全体に広げる</translation>
    </message>
    <message>
        <source>Top Edges</source>
        <translation>上揃え</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Bottom Edges</source>
        <translation>下揃え</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>左揃え</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>右揃え</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>背景の設定</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>色</translation>
    </message>
    <message>
        <source>Content Position</source>
        <translation>内容の位置</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>調整</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>サイズの統一</translation>
    </message>
</context>
<context>
    <name>IUpdateConfirmFrame</name>
    <message>
        <source>Update Available</source>
        <translation>更新があります</translation>
    </message>
    <message>
        <source>New version %1 detected. Do you want to upgrade?</source>
        <translation>新しいバージョン %1 が見つかりました。アップグレードしますか？</translation>
    </message>
    <message>
        <source>Skip version</source>
        <translation>このバージョンをスキップ</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
</context>
<context>
    <name>IUsbBurnerWin</name>
    <message>
        <source>Failed to read firmware</source>
        <translation>ファームウェアを読み取れませんでした</translation>
    </message>
    <message>
        <source>Can&apos;t find device</source>
        <translation>デバイスが見つかりません</translation>
    </message>
    <message>
        <source>Burn already in progress</source>
        <translation>書き込みは既に実行中です</translation>
    </message>
    <message>
        <source>Failed to create upgrade thread</source>
        <translation>アップグレード用スレッドを作成できませんでした</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>アップグレードに失敗しました</translation>
    </message>
</context>
<context>
    <name>IViewImglist</name>
    <message>
        <source>Pdf composite</source>
        <translation>PDF を作成</translation>
    </message>
    <message>
        <source>Picture printing</source>
        <translation>画像の印刷</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>フォルダーを開く</translation>
    </message>
    <message>
        <source>Please select an image file first!</source>
        <translation>先に画像ファイルを選択してください！</translation>
    </message>
    <message>
        <source>The picture could not be saved...</source>
        <translation>画像を保存できませんでした…</translation>
    </message>
</context>
<context>
    <name>IVisualizer</name>
    <message>
        <source>More settings</source>
        <translation>その他の設定</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>撮影</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>その他の機能</translation>
    </message>
    <message>
        <source>Timelapse</source>
        <translation>タイムラプス</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>画面録画</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>デバイスが見つかりません。接続を確認してください…</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>デバイスを開けませんでした。デバイスを確認してください…</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>デバイスのパラメーターを設定できませんでした。デバイスを確認してください…</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>デバイスのプレビューを開けませんでした。デバイスを確認してください…</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>成功しました！</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>処理後に画像が作成されませんでした…</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF ファイルを保存しました！</translation>
    </message>
    <message>
        <source>Stop timelapse</source>
        <translation>タイムラプスを停止</translation>
    </message>
    <message>
        <source>Pause timelapse</source>
        <translation>タイムラプスを一時停止</translation>
    </message>
    <message>
        <source>Resume timelapse</source>
        <translation>タイムラプスを再開</translation>
    </message>
    <message>
        <source>Current resolution: 1920*1080</source>
        <translation>現在の解像度：1920*1080</translation>
    </message>
    <message>
        <source>You have entered delayed photography mode</source>
        <translation>タイムラプスモードになりました</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>画面録画を停止</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>画面録画を一時停止</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>画面録画を再開</translation>
    </message>
    <message>
        <source>You have entered screen recording mode</source>
        <translation>画面録画モードになりました</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>連続撮影を停止</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>連続撮影を一時停止</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>連続撮影を再開</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>連続撮影モードです</translation>
    </message>
</context>
<context>
    <name>IVisualizerLeftbar</name>
    <message>
        <source>Annotations</source>
        <translation>注釈</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>オートフォーカス</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>画像の補正</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>サブカメラ</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>比較</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>静止</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>自動トリミング</translation>
    </message>
    <message>
        <source>Select preview</source>
        <translation>範囲プレビュー</translation>
    </message>
    <message>
        <source>Reading Aid</source>
        <translation>読書補助</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>スポットライト</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>拡大鏡</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>回転</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>反転</translation>
    </message>
    <message>
        <source>Photo translation</source>
        <translation>写真翻訳</translation>
    </message>
</context>
<context>
    <name>IVisualizerPopupbar</name>
    <message>
        <source>Default</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>Screen capture</source>
        <translation>画面キャプチャ</translation>
    </message>
    <message>
        <source>Partial capture</source>
        <translation>範囲キャプチャ</translation>
    </message>
    <message>
        <source>Continuous capture</source>
        <translation>連続キャプチャ</translation>
    </message>
    <message>
        <source>Capture to clipboard</source>
        <translation>クリップボードにキャプチャ</translation>
    </message>
</context>
<context>
    <name>IWatermarkWidget</name>
    <message>
        <source>Time</source>
        <translation>日時</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>透かしの文字を入力してください</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>中央</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>左下</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>右下</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>左上</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>右上</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>透かし</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>内容：</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>フォント：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>サイズ：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>色：</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>透明度：</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>Image processing in progress. Exiting will discard unfinished images. Exit anyway?</source>
        <translation>画像を処理中です。終了すると未完了の画像は破棄されます。終了しますか？</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>%1 に画像を保存できません: %2</translation>
    </message>
    <message>
        <source>The video cannot be saved in %1: %2</source>
        <translation>%1 に動画を保存できません: %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used now: %2. For this run %3 is used; the next start tries %1 again.</source>
        <translation>フォルダー %1 は現在使用できません: %2。今回は %3 を使用します。次回の起動時に %1 をもう一度試します。</translation>
    </message>
</context>
<context>
    <name>OcrLanguages</name>
    <message>
        <source>Simplified Chinese;English</source>
        <translation>簡体字中国語;英語</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>簡体字中国語</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Traditional Chinese;English</source>
        <translation>繁体字中国語;英語</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>繁体字中国語</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
</context>
<context>
    <name>PageMetadata</name>
    <message>
        <source>its EXIF is left out: it is larger than a JPEG segment can hold</source>
        <translation>EXIF は残されません: JPEG のセグメントに収まる大きさを超えています</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than a JPEG segment can hold</source>
        <translation>EXIF の一部は残されません: 全体では JPEG のセグメントに収まる大きさを超えています</translation>
    </message>
    <message>
        <source>its EXIF is left out: it cannot be read</source>
        <translation>EXIF は残されません: 読み取れません</translation>
    </message>
    <message>
        <source>its colour profile is left out: it cannot be read</source>
        <translation>カラープロファイルは残されません: 読み取れません</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: it is damaged</source>
        <translation>EXIF の一部は残されません: 破損しています</translation>
    </message>
    <message>
        <source>its EXIF is left out: it is larger than the 8 MB the program keeps</source>
        <translation>EXIF は残されません: プログラムが保持する 8 MB を超えています</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than the 8 MB the program keeps</source>
        <translation>EXIF の一部は残されません: 全体ではプログラムが保持する 8 MB を超えています</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds</source>
        <translation>EXIF の一部は残されません: 8 バイト整数のフィールドは BigTIFF にしか収まりません</translation>
    </message>
    <message>
        <source>its colour profile is left out: it is larger than the 16 MB the program keeps</source>
        <translation>カラープロファイルは残されません: プログラムが保持する 16 MB を超えています</translation>
    </message>
    <message>
        <source>its XMP is left out: the program does not keep XMP</source>
        <translation>XMP は残されません: このプログラムは XMP を保持しません</translation>
    </message>
    <message>
        <source>its IPTC is left out: the program does not keep IPTC</source>
        <translation>IPTC は残されません: このプログラムは IPTC を保持しません</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The file&apos;s name is not valid text on this system: rename the file to open it.</source>
        <translation>ファイル名がこのシステムで有効な文字列ではありません。開くにはファイル名を変更してください。</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete.</source>
        <translation>画像が破損しているか不完全です。</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>ファイルが空です。</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>ファイルを開けません。</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels.</source>
        <translation>画像が大きすぎて表示できません: %1 x %2 ピクセル。</translation>
    </message>
    <message>
        <source>The file is not a picture this program can read.</source>
        <translation>このプログラムで読み込める画像ではありません。</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>読み込めません</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>ファイルが存在しません。</translation>
    </message>
    <message>
        <source>its compression (%1) is not supported</source>
        <translation>圧縮方式（%1）はサポートされていません</translation>
    </message>
    <message>
        <source>its colour model (%1) is not supported</source>
        <translation>カラーモデル（%1）はサポートされていません</translation>
    </message>
    <message>
        <source>samples of %1 bits in format %2 are not supported</source>
        <translation>形式 %2 の %1 ビットのサンプルはサポートされていません</translation>
    </message>
    <message>
        <source>%1 samples a pixel are too few for its colour model</source>
        <translation>1 ピクセルあたり %1 サンプルはカラーモデルに対して少なすぎます</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.</source>
        <translation>画像（%1 x %2 ピクセル）は大きすぎて読み込めないブロックで保存されています: %3 x %4 ピクセル。</translation>
    </message>
    <message>
        <source>This TIFF&apos;s layout cannot be read: %1.</source>
        <translation>この TIFF の構成は読み込めません: %1。</translation>
    </message>
    <message>
        <source>Reading the picture was stopped.</source>
        <translation>画像の読み込みを中止しました。</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) does not fit in the memory there is.</source>
        <translation>画像（%1 x %2 ピクセル）が使用できるメモリに収まりません。</translation>
    </message>
    <message>
        <source>a 12-bit JPEG</source>
        <translation>12 ビット JPEG</translation>
    </message>
    <message>
        <source>a lossless JPEG</source>
        <translation>ロスレス JPEG</translation>
    </message>
    <message>
        <source>The picture is %1, which is not supported.</source>
        <translation>画像は%1で、サポートされていません。</translation>
    </message>
    <message>
        <source>a JPEG of %1 colour channels</source>
        <translation>カラーチャンネルが %1 個の JPEG</translation>
    </message>
    <message>
        <source>a BMP whose colour masks are not 8 bits each</source>
        <translation>色マスクが各 8 ビットでない BMP</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No space left on device</source>
        <translation>デバイスに空き領域がありません</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>ディスク クォータを超えました</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>ファイルが大きすぎます</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>アクセスが拒否されました</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>許可されていない操作です</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>読み取り専用のファイル システムです</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>そのようなファイルやディレクトリはありません</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>ディレクトリではありません</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>ディレクトリです</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>ファイル名が長すぎます</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>入出力エラー</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>リソースが一時的に利用できません</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>メモリを割り当てられません</translation>
    </message>
</context>
<context>
    <name>UnfinishedUpdate</name>
    <message>
        <source>An update is being applied; the program starts again when it is done.</source>
        <translation>更新を適用しています。完了するとプログラムが再起動します。</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished or undone; the program starts as it is (see updater.log).</source>
        <translation>中断された更新を完了することも元に戻すこともできませんでした。プログラムは現状のまま起動します（updater.log を参照）。</translation>
    </message>
    <message>
        <source>An interrupted update is finished first; the program starts again in a moment.</source>
        <translation>中断された更新を先に完了します。まもなくプログラムが再起動します。</translation>
    </message>
    <message>
        <source>The Updater cannot be started (%1); the program starts on its files as they are.</source>
        <translation>アップデーターを起動できません（%1）。プログラムは現在のファイルのまま起動します。</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be written (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>更新は適用されませんでした。プログラムフォルダーに書き込めません（%1）。プログラムは現在のファイルのまま起動します。アップデーターのログは %2 です。</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be locked (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>更新は適用されませんでした。プログラムフォルダーをロックできません（%1）。プログラムは現在のファイルのまま起動します。アップデーターのログは %2 です。</translation>
    </message>
    <message>
        <source>The update was not applied: %1 is not the Updater&apos;s lock file; updates apply once it is removed. The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>更新は適用されませんでした。%1 はアップデーターのロックファイルではありません。これを削除すると更新が適用されるようになります。プログラムは現在のファイルのまま起動します。アップデーターのログは %2 です。</translation>
    </message>
</context>
</TS>
