<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>BatchReport</name>
    <message>
        <source>the file does not exist</source>
        <translation>檔案不存在</translation>
    </message>
    <message>
        <source>the file cannot be read as a picture</source>
        <translation>無法將該檔案讀取為圖片</translation>
    </message>
    <message>
        <source>its result could not be written: %1</source>
        <translation>無法寫入其結果：%1</translation>
    </message>
    <message>
        <source>it could not be added to the document</source>
        <translation>無法將其加入文件</translation>
    </message>
    <message>
        <source>it could not be copied: %1</source>
        <translation>無法複製：%1</translation>
    </message>
    <message>
        <source>its result could not replace it: %1</source>
        <translation>其結果無法取代原檔案：%1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>檔案是空的</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete</source>
        <translation>圖片已損壞或不完整</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed:</source>
        <translation>%2 頁中有 %1 頁無法處理：</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>另有 %1 項</translation>
    </message>
    <message>
        <source>the picture is too large: %1 pixels</source>
        <translation>圖片太大：%1 像素</translation>
    </message>
    <message>
        <source>the file&apos;s name is not valid text on this system</source>
        <translation>檔案名稱在此系統上不是有效的文字</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>無法開啟檔案</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 已儲存。</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) is stored in blocks too large to read: %2 pixels</source>
        <translation>圖片（%1 像素）以過大的區塊儲存，無法讀取：%2 像素</translation>
    </message>
    <message>
        <source>this TIFF&apos;s layout cannot be read: %1</source>
        <translation>無法讀取此 TIFF 的配置：%1</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages and is left as it is: this job changes single pages only</source>
        <translation>這是一個 %1 頁的 TIFF，保持原樣：此操作只處理單頁圖片</translation>
    </message>
    <message>
        <source>the chain of its pages breaks off after page %1, so its later pages cannot be read, and it is left as it is: this job changes single pages only</source>
        <translation>其頁面鏈在第 %1 頁之後中斷，後面的頁面無法讀取，保持原樣：此操作只處理單頁圖片</translation>
    </message>
    <message>
        <source>its pages after page %1 cannot be read: the chain of its pages breaks off there</source>
        <translation>第 %1 頁之後的頁面無法讀取：其頁面鏈在此中斷</translation>
    </message>
    <message>
        <source>it is a TIFF of 2 pages: page 2 is left out, as only a file&apos;s first page is converted</source>
        <translation>這是一個 2 頁的 TIFF：第 2 頁被略去，因為只轉換檔案的第一頁</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file&apos;s first page is converted</source>
        <translation>這是一個 %1 頁的 TIFF：第 2 至 %1 頁被略去，因為只轉換檔案的第一頁</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1，第 %2 頁</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) does not fit in the memory there is</source>
        <translation>圖片（%1 像素）超出現有記憶體的容量</translation>
    </message>
    <message>
        <source>it could not be processed: %1</source>
        <translation>無法處理：%1</translation>
    </message>
    <message>
        <source>The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).</source>
        <translation>匯出已停止：%1 已儲存，只含停止前寫入的頁面（%2 / %3）。</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed, nor could those past a break in a chain of pages:</source>
        <translation>%2 頁中有 %1 頁無法處理，鏈中斷處之後的頁面也無法處理：</translation>
    </message>
    <message>
        <source>The pages past a break in a chain of pages could not be read:</source>
        <translation>頁面鏈中斷處之後的頁面無法讀取：</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written without part of what their files held:</source>
        <translation>%2 頁中有 %1 頁寫入時未保留其檔案所含的部分內容：</translation>
    </message>
    <message>
        <source>text recognition could not read it</source>
        <translation>文字辨識無法讀取該圖片</translation>
    </message>
    <message>
        <source>text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels</source>
        <translation>文字辨識無法讀取邊長超過 %1 像素的圖片：此圖片為 %2 像素</translation>
    </message>
    <message>
        <source>the picture is %1, which is not supported</source>
        <translation>圖片為%1，不受支援</translation>
    </message>
</context>
<context>
    <name>IAutoPreviewFrame</name>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>重新掃描</translation>
    </message>
</context>
<context>
    <name>IBackupFrame</name>
    <message>
        <source>File backup</source>
        <translation>檔案備份</translation>
    </message>
    <message>
        <source>Do I need to back up the original image before editing?</source>
        <translation>編輯前是否需要備份原始圖片？</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>備份</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>不備份</translation>
    </message>
    <message>
        <source>Default selection, don&apos;t ask next time</source>
        <translation>預設此選擇，下次不再詢問</translation>
    </message>
    <message>
        <source>Backup Settings: Global Settings &gt; General &gt; Picture Editing Settings</source>
        <translation>備份設定：全域設定 &gt; 一般 &gt; 圖片編輯設定</translation>
    </message>
</context>
<context>
    <name>IBarcodeFrame</name>
    <message>
        <source>Barcode recognition results</source>
        <translation>條碼辨識結果</translation>
    </message>
    <message>
        <source>No barcode</source>
        <translation>無條碼</translation>
    </message>
    <message>
        <source>The barcode content has been saved to exce</source>
        <translation>條碼內容已儲存到試算表檔案</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>複製到剪貼簿</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>開啟資料夾</translation>
    </message>
</context>
<context>
    <name>IBatchFrame</name>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>套用</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進度</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>The watermark content cannot be empty.</source>
        <translation>浮水印內容不可為空白。</translation>
    </message>
    <message>
        <source>File *.pdf</source>
        <translation>檔案 *.pdf</translation>
    </message>
    <message>
        <source>File *.tif</source>
        <translation>檔案 *.tif</translation>
    </message>
    <message>
        <source>The storage location is not allowed to be the same as the current file!</source>
        <translation>儲存位置不可與目前檔案相同！</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>檔案處理完成</translation>
    </message>
    <message>
        <source>File *.%1</source>
        <translation>檔案 *.%1</translation>
    </message>
</context>
<context>
    <name>IBoardToolBar</name>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>畫筆</translation>
    </message>
    <message>
        <source>Flash pen</source>
        <translation>螢光筆</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>圖形</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>粗細</translation>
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
        <translation>曝光</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>對焦</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>縮放</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>水平轉動</translation>
    </message>
    <message>
        <source>Tilt</source>
        <translation>俯仰</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>光圈</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>對比度</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色調</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>飽和度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>銳利度</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽瑪</translation>
    </message>
    <message>
        <source>White balance</source>
        <translation>白平衡</translation>
    </message>
    <message>
        <source>Backlight compensation</source>
        <translation>背光補償</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Power line frequency</source>
        <translation>電源頻率</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關閉</translation>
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
        <translation>攝影機控制</translation>
    </message>
    <message>
        <source>This camera offers no controls.</source>
        <translation>此攝影機沒有可調整的參數。</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>恢復預設</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>The camera is not open.</source>
        <translation>攝影機未開啟。</translation>
    </message>
</context>
<context>
    <name>ICameraElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>鎖定</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
</context>
<context>
    <name>ICameraSettingFrame</name>
    <message>
        <source>Camera settings</source>
        <translation>攝影機設定</translation>
    </message>
    <message>
        <source>Focus:</source>
        <translation>對焦：</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>曝光：</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>還原預設值</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>亮度：</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>對比度：</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>飽和度：</translation>
    </message>
    <message>
        <source>Camera:</source>
        <translation>攝影機：</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>解析度：</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>旋轉：</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>翻轉：</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>縮放：</translation>
    </message>
    <message>
        <source>Left rotation</source>
        <translation>向左旋轉</translation>
    </message>
    <message>
        <source>Right rotation</source>
        <translation>向右旋轉</translation>
    </message>
    <message>
        <source>Y-axis mirror</source>
        <translation>左右鏡像</translation>
    </message>
    <message>
        <source>X-axis mirror</source>
        <translation>上下鏡像</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>Photo Mode:</source>
        <translation>拍照模式：</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>B&amp;W</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>灰階</translation>
    </message>
</context>
<context>
    <name>ICaptureFrame</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選擇</translation>
    </message>
</context>
<context>
    <name>ICaptureWidget</name>
    <message>
        <source>Leave blank</source>
        <translation>留白</translation>
    </message>
    <message>
        <source>Cut off</source>
        <translation>裁掉</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>圖片裁切</translation>
    </message>
    <message>
        <source>Set baseline:</source>
        <translation>設定基準線：</translation>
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
        <translation>裁切方式：</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>注意：</translation>
    </message>
    <message>
        <source>This flag is used to crop all selected images</source>
        <translation>此標記用於裁切所有選取的圖片</translation>
    </message>
    <message>
        <source>This dotted line indicates that it is only used to crop the current image</source>
        <translation>此虛線表示僅用於裁切目前圖片</translation>
    </message>
</context>
<context>
    <name>IColorDialog</name>
    <message>
        <source>Select color</source>
        <translation>選擇顏色</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選擇</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>IColorFrame</name>
    <message>
        <source>Red</source>
        <translation>紅色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>綠色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>藍色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黃色</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉紅色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
</context>
<context>
    <name>IColorPalette</name>
    <message>
        <source>Red</source>
        <translation>紅色</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>綠色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黃色</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉紅色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
</context>
<context>
    <name>ICommonTextElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>鎖定</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
</context>
<context>
    <name>ICompareWidget</name>
    <message>
        <source>Import File</source>
        <translation>匯入檔案</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraFrame</name>
    <message>
        <source>Continuous shooting</source>
        <translation>連拍</translation>
    </message>
    <message>
        <source>A total of continuous</source>
        <translation>共連拍</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>張圖片</translation>
    </message>
    <message>
        <source>Determine if a pdf file needs to be composited</source>
        <translation>請確定是否需要合成 PDF 檔案</translation>
    </message>
    <message>
        <source>Or just exit continuous mode!</source>
        <translation>或直接結束連拍模式！</translation>
    </message>
    <message>
        <source>Composite PDF file and exit</source>
        <translation>合成 PDF 檔案並結束</translation>
    </message>
    <message>
        <source>Exit continuous</source>
        <translation>結束連拍</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraSettingFrame</name>
    <message>
        <source>Continuous settings</source>
        <translation>連拍設定</translation>
    </message>
    <message>
        <source>Continuous Number:</source>
        <translation>連拍張數：</translation>
    </message>
    <message>
        <source>Time interval:</source>
        <translation>時間間隔：</translation>
    </message>
    <message>
        <source>Start continuous</source>
        <translation>開始連拍</translation>
    </message>
    <message>
        <source>Please enter quantity and interval</source>
        <translation>請輸入數量與間隔</translation>
    </message>
</context>
<context>
    <name>IConvertWidget</name>
    <message>
        <source>Original</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>置中</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>自動調整</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>不壓縮</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>格式轉換</translation>
    </message>
    <message>
        <source>Select format</source>
        <translation>選擇格式</translation>
    </message>
    <message>
        <source>Export dimensions</source>
        <translation>匯出尺寸</translation>
    </message>
    <message>
        <source>Compression mode</source>
        <translation>壓縮方式</translation>
    </message>
</context>
<context>
    <name>IDCardFrame</name>
    <message>
        <source>ID card information read</source>
        <translation>身分證資訊讀取</translation>
    </message>
    <message>
        <source>People&apos;s Republic of China resident identity card</source>
        <translation>中華人民共和國居民身分證</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>正面</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>姓名：</translation>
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
        <translation>出生：</translation>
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
        <translation>住址：</translation>
    </message>
    <message>
        <source>ID card number:</source>
        <translation>身分證號碼：</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>背面</translation>
    </message>
    <message>
        <source>Agency:</source>
        <translation>發證機關：</translation>
    </message>
    <message>
        <source>Validity period:</source>
        <translation>有效期限：</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>儲存圖片</translation>
    </message>
    <message>
        <source>Export information</source>
        <translation>匯出資訊</translation>
    </message>
    <message>
        <source>Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period</source>
        <translation>姓名,性別,民族,出生,住址,身分證號碼,發證機關,有效期限</translation>
    </message>
    <message>
        <source>Export was successful</source>
        <translation>匯出成功</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>匯出失敗</translation>
    </message>
</context>
<context>
    <name>IDocScan</name>
    <message>
        <source>Single scan</source>
        <translation>單張掃描</translation>
    </message>
    <message>
        <source>Timing scan</source>
        <translation>定時掃描</translation>
    </message>
    <message>
        <source>Auto scan</source>
        <translation>自動掃描</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>找不到裝置，請檢查裝置連線…</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>此裝置不支援該功能…</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>條碼辨識失敗…</translation>
    </message>
</context>
<context>
    <name>IDocScanLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>彩色模式</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>灰階</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>印章</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>掃描模式</translation>
    </message>
    <message>
        <source>Single page mode</source>
        <translation>單頁模式</translation>
    </message>
    <message>
        <source>Auto hole filling</source>
        <translation>自動補孔</translation>
    </message>
    <message>
        <source>Remove black border</source>
        <translation>去除黑邊</translation>
    </message>
    <message>
        <source>Preview after scanning</source>
        <translation>掃描後預覽</translation>
    </message>
    <message>
        <source>Book mode</source>
        <translation>書籍模式</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>裁邊</translation>
    </message>
    <message>
        <source>Finger cots</source>
        <translation>去除手指</translation>
    </message>
    <message>
        <source>Ancient book</source>
        <translation>古籍</translation>
    </message>
    <message>
        <source>Remove blank page</source>
        <translation>去除空白頁</translation>
    </message>
    <message>
        <source>Card mode</source>
        <translation>證件模式</translation>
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
        <translation>手動框選模式</translation>
    </message>
    <message>
        <source>Multi-target auto edging</source>
        <translation>多目標自動切邊</translation>
    </message>
    <message>
        <source>Code scan mode</source>
        <translation>掃碼模式</translation>
    </message>
    <message>
        <source>Original mode</source>
        <translation>原圖模式</translation>
    </message>
    <message>
        <source>Camera Settings</source>
        <translation>攝影機設定</translation>
    </message>
</context>
<context>
    <name>IDoccamera</name>
    <message>
        <source>More settings</source>
        <translation>更多設定</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Continuous shooting</source>
        <translation>連拍</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>螢幕錄影</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>查看更多功能</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>證件</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>人像</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>找不到裝置，請檢查裝置連線…</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>開啟裝置失敗，請檢查裝置…</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>設定裝置參數失敗，請檢查裝置…</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device....</source>
        <translation>開啟裝置預覽失敗，請檢查裝置…</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>停止連拍</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>暫停連拍</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>繼續連拍</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>您已進入連拍模式</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>停止螢幕錄影</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>暫停螢幕錄影</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>繼續螢幕錄影</translation>
    </message>
    <message>
        <source>You are in screen recording mode</source>
        <translation>您已進入螢幕錄影模式</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>處理後未產生圖片…</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>條碼辨識失敗…</translation>
    </message>
    <message>
        <source>ID card read failed...</source>
        <translation>身分證讀取失敗…</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF 檔案儲存成功！</translation>
    </message>
</context>
<context>
    <name>IDoccameraItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>請將身分證正面朝上放置並繼續掃描</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>請將身分證背面朝上放置並繼續掃描</translation>
    </message>
    <message>
        <source>Please put the ID card into the card reader slot</source>
        <translation>請將身分證放入讀卡機卡槽</translation>
    </message>
    <message>
        <source>Please manually select the scanning area</source>
        <translation>請手動框選掃描區域</translation>
    </message>
</context>
<context>
    <name>IDoccameraLeftbar</name>
    <message>
        <source>Original image</source>
        <translation>原圖</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>自動切邊</translation>
    </message>
    <message>
        <source>Multi‑target edging</source>
        <translation>多目標切邊</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>手動模式</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>自動對焦</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>影像校正</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字辨識</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>副攝影機</translation>
    </message>
</context>
<context>
    <name>IDoccameraList</name>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>反向選取</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected file?</source>
        <translation>確定刪除所選檔案嗎？</translation>
    </message>
</context>
<context>
    <name>IDoccameraParameter</name>
    <message>
        <source>Brightness:</source>
        <translation>亮度：</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>對比度：</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>飽和度：</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>預設值</translation>
    </message>
</context>
<context>
    <name>IDoccameraPopupbar</name>
    <message>
        <source>Color</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>印章</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>灰階</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>去除黑邊</translation>
    </message>
    <message>
        <source>Remove background color</source>
        <translation>去除底色</translation>
    </message>
    <message>
        <source>Barcode&amp;QR code</source>
        <translation>條碼與 QR 碼</translation>
    </message>
    <message>
        <source>ID card reader</source>
        <translation>身分證讀卡機</translation>
    </message>
</context>
<context>
    <name>IDocument</name>
    <message>
        <source>Please select the list file on the left first</source>
        <translation>請先選擇左側清單中的檔案</translation>
    </message>
    <message>
        <source>Files List</source>
        <translation>檔案清單</translation>
    </message>
    <message>
        <source>Books List</source>
        <translation>書籍清單</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>新增檔案</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>刪除檔案</translation>
    </message>
    <message>
        <source>Check All/Inverse</source>
        <translation>全選/反向選取</translation>
    </message>
    <message>
        <source>Check Left All/Inverse</source>
        <translation>左頁全選/反向選取</translation>
    </message>
    <message>
        <source>Check Right All/Inverse</source>
        <translation>右頁全選/反向選取</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>匯入檔案</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>確定要刪除此檔案嗎？</translation>
    </message>
    <message>
        <source>%1 of %2 pictures could not be backed up to %3.</source>
        <translation>%2 張圖片中有 %1 張無法備份到 %3。</translation>
    </message>
    <message>
        <source>The backup is successful. Open the backup directory?</source>
        <translation>備份成功。是否開啟備份資料夾？</translation>
    </message>
    <message>
        <source>The backup is successful</source>
        <translation>備份成功</translation>
    </message>
    <message>
        <source>Batch Print</source>
        <translation>批次列印</translation>
    </message>
    <message>
        <source>No more pages can be inserted after this page.</source>
        <translation>此頁之後無法再插入頁面。</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>檔案 %1 已存在。</translation>
    </message>
    <message>
        <source>The file could not be replaced.</source>
        <translation>無法取代該檔案。</translation>
    </message>
    <message>
        <source>These files could not be inserted: %1</source>
        <translation>以下檔案無法插入：%1</translation>
    </message>
    <message>
        <source>Nothing is printed: none of the pages can be read.</source>
        <translation>不會列印任何內容：所有頁面都無法讀取。</translation>
    </message>
    <message>
        <source>Pages that cannot be read are left out of the print.</source>
        <translation>無法讀取的頁面不會列印。</translation>
    </message>
    <message>
        <source>%1 - %2 pages</source>
        <translation>%1 - %2 頁</translation>
    </message>
    <message>
        <source>Of a TIFF of several pages only the first page is printed:</source>
        <translation>多頁 TIFF 只列印第一頁：</translation>
    </message>
</context>
<context>
    <name>IDocumentName</name>
    <message>
        <source>&quot;%1&quot; is only a suffix. Please enter a file name.</source>
        <translation>「%1」只是副檔名。請輸入檔案名稱。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder. Please enter a file name.</source>
        <translation>「%1」是資料夾。請輸入檔案名稱。</translation>
    </message>
    <message>
        <source>The file %1 already exists. Replace it?</source>
        <translation>檔案 %1 已存在。是否取代？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name. Please enter a file name.</source>
        <translation>「%1」不是檔案名稱。請輸入檔案名稱。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends with a dot or a space. Please enter the name without it.</source>
        <translation>「%1」以句點或空格結尾。請輸入結尾不含它們的名稱。</translation>
    </message>
    <message>
        <source>The file name is too long: this folder takes names of at most %1 bytes, and this one takes %2. Please enter a shorter name.</source>
        <translation>檔案名稱太長：此資料夾中的名稱最多 %1 位元組，而此名稱佔 %2 位元組。請輸入較短的名稱。</translation>
    </message>
    <message>
        <source>The name holds a line break or another control character. Please enter the name without it.</source>
        <translation>名稱中含有換行字元或其他控制字元。請輸入不含這些字元的名稱。</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Please choose a folder that exists.</source>
        <translation>資料夾 %1 不存在。請選擇一個存在的資料夾。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a path, not a name: a file name cannot hold &quot;/&quot;. Please enter the name without it.</source>
        <translation>「%1」是路徑而不是名稱：檔案名稱不能包含「/」。請輸入不含它的名稱。</translation>
    </message>
</context>
<context>
    <name>IEditTitle</name>
    <message>
        <source>Website</source>
        <translation>官方網站</translation>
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
        <translation>還原</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>File Processing</source>
        <translation>檔案處理</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>書籍掃描器</translation>
    </message>
    <message>
        <source>Document Camera</source>
        <translation>實物攝影機</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>攝影掃描</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>掃描器</translation>
    </message>
    <message>
        <source>Screen recording mode</source>
        <translation>螢幕錄影模式</translation>
    </message>
    <message>
        <source>Continuous shooting mode</source>
        <translation>連拍模式</translation>
    </message>
    <message>
        <source>Timelapse mode</source>
        <translation>縮時攝影模式</translation>
    </message>
    <message>
        <source>Automatic scanning mode</source>
        <translation>自動掃描模式</translation>
    </message>
</context>
<context>
    <name>IEraseFrame</name>
    <message>
        <source>Eraser:</source>
        <translation>橡皮擦：</translation>
    </message>
</context>
<context>
    <name>IFFmpegApi</name>
    <message>
        <source>Failed to open input stream device</source>
        <translation>開啟輸入串流裝置失敗</translation>
    </message>
    <message>
        <source>Initialization output failed</source>
        <translation>初始化輸出失敗</translation>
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
        <translation>圓形</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>橢圓</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Arrow line</source>
        <translation>箭頭</translation>
    </message>
</context>
<context>
    <name>IFilterWidget</name>
    <message>
        <source>Color mode</source>
        <translation>色彩模式</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>彩色模式</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>黑白模式</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>灰階模式</translation>
    </message>
    <message>
        <source>Stamp Seal Mode</source>
        <translation>印章模式</translation>
    </message>
    <message>
        <source>Anti-counterfeiting</source>
        <translation>防偽</translation>
    </message>
</context>
<context>
    <name>IFirmwareUpgrader</name>
    <message>
        <source>Idle</source>
        <translation>閒置</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>正在檢查</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就緒</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>正在下載</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>正在驗證</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>正在燒錄</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>正在重新啟動</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>已取消</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Device info is invalid, please call setDeviceInfo() first</source>
        <translation>裝置資訊無效，請先呼叫 setDeviceInfo()</translation>
    </message>
    <message>
        <source>Failed to download version.json: %1</source>
        <translation>下載 version.json 失敗：%1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>更新位址必須使用 HTTPS</translation>
    </message>
    <message>
        <source>Downloaded version.json is empty</source>
        <translation>下載的 version.json 為空</translation>
    </message>
    <message>
        <source>HTTP error: %1</source>
        <translation>HTTP 錯誤：%1</translation>
    </message>
    <message>
        <source>JSON parsing failed: %1</source>
        <translation>JSON 解析失敗：%1</translation>
    </message>
    <message>
        <source>version.json root is not an object</source>
        <translation>version.json 的根節點不是物件</translation>
    </message>
    <message>
        <source>version.json missing &apos;devices&apos; array</source>
        <translation>version.json 缺少 &apos;devices&apos; 陣列</translation>
    </message>
    <message>
        <source>No matching device found: %1 VID=%2, PID=%3, HW=%4</source>
        <translation>找不到相符的裝置：%1 VID=%2, PID=%3, HW=%4</translation>
    </message>
    <message>
        <source>Current state does not allow upgrade: %1</source>
        <translation>目前狀態不允許升級：%1</translation>
    </message>
    <message>
        <source>Cannot save file: %1</source>
        <translation>無法儲存檔案：%1</translation>
    </message>
    <message>
        <source>Failed to download firmware: %1</source>
        <translation>下載韌體失敗：%1</translation>
    </message>
    <message>
        <source>Downloaded firmware file is empty</source>
        <translation>下載的韌體檔案為空</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded.</source>
        <translation>伺服器上找不到韌體檔案 (HTTP 404)。請檢查韌體是否已上傳。</translation>
    </message>
    <message>
        <source>Access denied to firmware file (HTTP 403).</source>
        <translation>無權存取韌體檔案 (HTTP 403)。</translation>
    </message>
    <message>
        <source>Firmware download failed, HTTP: %1</source>
        <translation>韌體下載失敗，HTTP：%1</translation>
    </message>
    <message>
        <source>Cannot open file for verification: %1</source>
        <translation>無法開啟檔案進行驗證：%1</translation>
    </message>
    <message>
        <source>MD5 calculation failed</source>
        <translation>MD5 計算失敗</translation>
    </message>
    <message>
        <source>MD5 verification failed
Expected: %1
Actual: %2</source>
        <translation>MD5 驗證失敗
預期：%1
實際：%2</translation>
    </message>
    <message>
        <source>Firmware upgrade completed successfully!</source>
        <translation>韌體升級成功！</translation>
    </message>
    <message>
        <source>Failed to start burn</source>
        <translation>啟動燒錄失敗</translation>
    </message>
    <message>
        <source>Unknown network error</source>
        <translation>未知的網路錯誤</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404).</source>
        <translation>伺服器上找不到韌體檔案 (HTTP 404)。</translation>
    </message>
    <message>
        <source>Download version.json timeout</source>
        <translation>下載 version.json 逾時</translation>
    </message>
    <message>
        <source>Download firmware timeout</source>
        <translation>下載韌體逾時</translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation>操作逾時</translation>
    </message>
    <message>
        <source>%1 (retried %2 times)</source>
        <translation>%1（已重試 %2 次）</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>找不到主機 %1</translation>
    </message>
</context>
<context>
    <name>IGlobals</name>
    <message>
        <source>Kestavon Scanner Pro</source>
        <translation>Kestavon 掃描器專業版</translation>
    </message>
</context>
<context>
    <name>IHomeWidget</name>
    <message>
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字辨識</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>格式轉換</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message>
        <source>Image compression</source>
        <translation>圖片壓縮</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>列印</translation>
    </message>
    <message>
        <source>Image processing</source>
        <translation>影像處理</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>色彩模式</translation>
    </message>
    <message>
        <source>Color balance</source>
        <translation>色彩平衡</translation>
    </message>
    <message>
        <source>Holes filling</source>
        <translation>補孔</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>浮水印</translation>
    </message>
    <message>
        <source>e-Signature</source>
        <translation>電子簽名</translation>
    </message>
    <message>
        <source>Size adjusment</source>
        <translation>尺寸調整</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>圖片裁切</translation>
    </message>
    <message>
        <source>Image rotate</source>
        <translation>圖片旋轉</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>統一尺寸</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>AI 助理</translation>
    </message>
</context>
<context>
    <name>IHotkeySetting</name>
    <message>
        <source>Please enter the new shortcut directly on the keyboard</source>
        <translation>請直接在鍵盤上按下新的快速鍵</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>空白鍵</translation>
    </message>
</context>
<context>
    <name>IImageTansformThread</name>
    <message>
        <source>the page format has no size</source>
        <translation>頁面格式沒有尺寸</translation>
    </message>
    <message>
        <source>the naming rule is incomplete</source>
        <translation>命名規則不完整</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 已存在</translation>
    </message>
    <message>
        <source>the PDF writer could not start</source>
        <translation>無法開始寫入 PDF</translation>
    </message>
    <message>
        <source>none of its pages could be read</source>
        <translation>其頁面均無法讀取</translation>
    </message>
    <message>
        <source>the TIF writer failed</source>
        <translation>TIF 寫入失敗</translation>
    </message>
    <message>
        <source>the OFD package could not be made</source>
        <translation>無法產生 OFD 套件</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>無法編碼圖片</translation>
    </message>
    <message>
        <source>the file number cannot be stored in the settings file</source>
        <translation>無法將檔案編號儲存到設定檔</translation>
    </message>
    <message>
        <source>the PDF writer failed</source>
        <translation>PDF 寫入失敗</translation>
    </message>
    <message>
        <source>there is not enough memory for it</source>
        <translation>記憶體不足</translation>
    </message>
    <message>
        <source>a page with a side of 32767 pixels or more can only be turned by quarter turns</source>
        <translation>邊長為 32767 像素或以上的頁面只能以四分之一圈旋轉</translation>
    </message>
</context>
<context>
    <name>IImgListItem</name>
    <message>
        <source>Replacement Scan</source>
        <translation>取代掃描</translation>
    </message>
    <message>
        <source>Scan Insertion</source>
        <translation>插入掃描</translation>
    </message>
    <message>
        <source>File Replacement</source>
        <translation>取代檔案</translation>
    </message>
    <message>
        <source>File Insertion</source>
        <translation>插入檔案</translation>
    </message>
</context>
<context>
    <name>IJumpFrame</name>
    <message>
        <source>Scan type switch</source>
        <translation>切換掃描類型</translation>
    </message>
    <message>
        <source>Please select the scan type.</source>
        <translation>請選擇掃描類型。</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>攝影掃描</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>書籍掃描器</translation>
    </message>
</context>
<context>
    <name>IMagnifierFrame</name>
    <message>
        <source>Magnifier</source>
        <translation>放大鏡</translation>
    </message>
</context>
<context>
    <name>IMsgBox</name>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
</context>
<context>
    <name>IOTA</name>
    <message>
        <source>No device detected, please check the USB connection.</source>
        <translation>未偵測到裝置，請檢查 USB 連線。</translation>
    </message>
    <message>
        <source>Your device firmware is already up to date.</source>
        <translation>裝置韌體已是最新版本。</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Device Name:      %1
Hardware Version: %2  -&gt;  %3
Firmware Version: %4  -&gt;  %5

Release Notes:
%6</source>
        <translation>裝置名稱：%1
硬體版本：%2  -&gt;  %3
韌體版本：%4  -&gt;  %5

版本說明：
%6</translation>
    </message>
    <message>
        <source>Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting.</source>
        <translation>韌體升級成功！裝置正在重新啟動，請稍候再重新連線。</translation>
    </message>
    <message>
        <source>Your software is already up to date.</source>
        <translation>軟體已是最新版本。</translation>
    </message>
    <message>
        <source>The update has been downloaded. The application will restart to apply the changes.</source>
        <translation>更新已下載，程式將重新啟動以套用變更。</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>正在檢查更新...</translation>
    </message>
</context>
<context>
    <name>IOcrEngine</name>
    <message>
        <source>Error while loading ABBYY FineReader Engine</source>
        <translation>載入 ABBYY FineReader Engine 時發生錯誤</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知的錯誤</translation>
    </message>
    <message>
        <source>The file %1 could not be created (%2).</source>
        <translation>無法建立檔案 %1（%2）。</translation>
    </message>
    <message>
        <source>The file %1 could not be written (%2).</source>
        <translation>無法寫入檔案 %1（%2）。</translation>
    </message>
    <message>
        <source>The recognition data for %1 is not installed.</source>
        <translation>未安裝 %1 的辨識資料。</translation>
    </message>
    <message>
        <source>The recognition data folder %1 does not exist.</source>
        <translation>辨識資料夾 %1 不存在。</translation>
    </message>
    <message>
        <source>The picture %1 could not be read.</source>
        <translation>無法讀取圖片 %1。</translation>
    </message>
</context>
<context>
    <name>IOcrFrame</name>
    <message>
        <source>Text recognition</source>
        <translation>文字辨識</translation>
    </message>
    <message>
        <source>Currently selected language:</source>
        <translation>目前所選語言：</translation>
    </message>
    <message>
        <source>Please select language:</source>
        <translation>請選擇語言：</translation>
    </message>
    <message>
        <source>Export file type:</source>
        <translation>匯出檔案類型：</translation>
    </message>
    <message>
        <source>Generate progress:</source>
        <translation>產生進度：</translation>
    </message>
    <message>
        <source>Start OCR</source>
        <translation>開始辨識</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>請先選擇語言！</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>檔案處理完成</translation>
    </message>
</context>
<context>
    <name>IOcrWidget</name>
    <message>
        <source>OCR</source>
        <translation>文字辨識</translation>
    </message>
    <message>
        <source>Select language:</source>
        <translation>選擇語言：</translation>
    </message>
    <message>
        <source>Export format:</source>
        <translation>匯出格式：</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>請先選擇語言！</translation>
    </message>
</context>
<context>
    <name>IOnlineProgressFrame</name>
    <message>
        <source>Online Upgrade</source>
        <translation>線上升級</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進度</translation>
    </message>
    <message>
        <source>Firmware Online Upgrade</source>
        <translation>韌體線上升級</translation>
    </message>
    <message>
        <source>Software Online Upgrade</source>
        <translation>軟體線上升級</translation>
    </message>
    <message>
        <source>During the upgrade process, please do not power off, close the software, or unplug the device.</source>
        <translation>升級過程中，請勿斷電、關閉軟體或拔除裝置。</translation>
    </message>
    <message>
        <source>During the update process, please do not power off or close the software.</source>
        <translation>更新過程中，請勿斷電或關閉軟體。</translation>
    </message>
    <message>
        <source>Firmware upgrade is in progress and cannot be canceled.</source>
        <translation>韌體正在升級，無法取消。</translation>
    </message>
</context>
<context>
    <name>IOutputRows</name>
    <message>
        <source>File name:</source>
        <translation>檔案名稱：</translation>
    </message>
    <message>
        <source>Storage path:</source>
        <translation>儲存路徑：</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>變更資料夾</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>確認變更嗎？</translation>
    </message>
</context>
<context>
    <name>IParameterWidget</name>
    <message>
        <source>Color balance</source>
        <translation>色彩平衡</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>色調</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>飽和度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>對比度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>銳利度</translation>
    </message>
</context>
<context>
    <name>IPdfFrame</name>
    <message>
        <source>PDF Generator</source>
        <translation>PDF 產生器</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF 檔案儲存成功！</translation>
    </message>
    <message>
        <source>The PDF file could not be saved!</source>
        <translation>無法儲存 PDF 檔案！</translation>
    </message>
    <message>
        <source>TIF Generator</source>
        <translation>TIF 產生器</translation>
    </message>
    <message>
        <source>TIF file saved successfully!</source>
        <translation>TIF 檔案儲存成功！</translation>
    </message>
    <message>
        <source>The TIF file could not be saved!</source>
        <translation>無法儲存 TIF 檔案！</translation>
    </message>
    <message>
        <source>OFD Generator</source>
        <translation>OFD 產生器</translation>
    </message>
    <message>
        <source>OFD file saved successfully!</source>
        <translation>OFD 檔案儲存成功！</translation>
    </message>
    <message>
        <source>The OFD file could not be saved!</source>
        <translation>無法儲存 OFD 檔案！</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>新增圖片</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>移至頂端</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>移至底端</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>反向排序</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>序號</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>圖片檔案</translation>
    </message>
    <message>
        <source>Export picture mode:</source>
        <translation>匯出圖片模式：</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>原始尺寸</translation>
    </message>
    <message>
        <source>Equivalently centered</source>
        <translation>等比置中</translation>
    </message>
    <message>
        <source>Adaptive size</source>
        <translation>自動調整大小</translation>
    </message>
    <message>
        <source>Compress mode:</source>
        <translation>壓縮方式：</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>不壓縮</translation>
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
        <translation>產生進度：</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Picture Preview</source>
        <translation>圖片預覽</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>匯入檔案</translation>
    </message>
    <message>
        <source>Please add a picture first</source>
        <translation>請先新增圖片</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 已儲存。</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 未儲存。</translation>
    </message>
</context>
<context>
    <name>IPopupButton</name>
    <message>
        <source>Thumbnail</source>
        <translation>縮圖</translation>
    </message>
</context>
<context>
    <name>IRecordVideoFrame</name>
    <message>
        <source>Exit recording</source>
        <translation>結束錄製</translation>
    </message>
    <message>
        <source>Complete screen recording</source>
        <translation>完成螢幕錄影</translation>
    </message>
    <message>
        <source>Do you want to open the screen recording file directory?</source>
        <translation>是否開啟螢幕錄影檔案所在資料夾？</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>開啟資料夾</translation>
    </message>
</context>
<context>
    <name>IRenameWidget</name>
    <message>
        <source>Rename</source>
        <translation>重新命名</translation>
    </message>
    <message>
        <source>Naming rules:</source>
        <translation>命名規則：</translation>
    </message>
    <message>
        <source>Prefix+Number</source>
        <translation>前置詞+編號</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>前置詞：</translation>
    </message>
    <message>
        <source>No more than 5 characters, can be empty, cannot end with a number or space</source>
        <translation>不超過 5 個字元，可以空白，不可以數字或空格結尾</translation>
    </message>
    <message>
        <source>Number length:</source>
        <translation>編號位數：</translation>
    </message>
    <message>
        <source>Number start:</source>
        <translation>起始編號：</translation>
    </message>
    <message>
        <source>Number increment:</source>
        <translation>編號增量：</translation>
    </message>
    <message>
        <source>File rename preview:</source>
        <translation>重新命名預覽：</translation>
    </message>
</context>
<context>
    <name>IReplacingFile</name>
    <message>
        <source>nothing was written</source>
        <translation>未寫入任何內容</translation>
    </message>
</context>
<context>
    <name>IRotateWidget</name>
    <message>
        <source>Image rotate</source>
        <translation>圖片旋轉</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>不變</translation>
    </message>
    <message>
        <source>90º CW Rotation</source>
        <translation>順時針旋轉 90°</translation>
    </message>
    <message>
        <source>90º CCW Rotation</source>
        <translation>逆時針旋轉 90°</translation>
    </message>
    <message>
        <source>180° Rotation</source>
        <translation>旋轉 180°</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>垂直翻轉</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>水平翻轉</translation>
    </message>
    <message>
        <source>Fine adjust</source>
        <translation>微調</translation>
    </message>
</context>
<context>
    <name>IScanner</name>
    <message>
        <source>Take Pictures</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>開啟裝置失敗，請檢查裝置…</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>設定裝置參數失敗，請檢查裝置…</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>開啟裝置預覽失敗，請檢查裝置…</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>停止連拍</translation>
    </message>
    <message>
        <source>Stop automatic scanning</source>
        <translation>停止自動掃描</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>暫停連拍</translation>
    </message>
    <message>
        <source>Pause automatic scanning</source>
        <translation>暫停自動掃描</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>繼續連拍</translation>
    </message>
    <message>
        <source>Resume automatic scanning</source>
        <translation>繼續自動掃描</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>您已進入連拍模式</translation>
    </message>
    <message>
        <source>You have entered automatic scanning mode</source>
        <translation>您已進入自動掃描模式</translation>
    </message>
    <message>
        <source>The scan failed...</source>
        <translation>掃描失敗…</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>處理後未產生圖片…</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF 檔案儲存成功！</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>掃描設定</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>掃描模式</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>找不到裝置，請檢查裝置連線…</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>此裝置不支援該功能…</translation>
    </message>
    <message>
        <source>The scanner&apos;s lights and laser cannot be driven: this system shows no roll control for the camera. Install the rule with &quot;sudo make install-udev-rule&quot; (README, Cameras).</source>
        <translation>無法控制掃描器的燈光與雷射：此系統未顯示相機的滾轉控制。請以「sudo make install-udev-rule」安裝規則（README，Cameras）。</translation>
    </message>
</context>
<context>
    <name>IScannerItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>請將身分證正面朝上放置並繼續掃描</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>請將身分證背面朝上放置並繼續掃描</translation>
    </message>
    <message>
        <source>Documents within the area will be split</source>
        <translation>區域內的文件將被分割</translation>
    </message>
    <message>
        <source>Please manually box the area</source>
        <translation>請手動框選區域</translation>
    </message>
</context>
<context>
    <name>IScannerLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>彩色模式</translation>
    </message>
    <message>
        <source>Stamp Mode</source>
        <translation>印章模式</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>黑白模式</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>灰階模式</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>文件模式</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>書籍模式</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>手動模式</translation>
    </message>
    <message>
        <source>Certificate Mode</source>
        <translation>證件模式</translation>
    </message>
    <message>
        <source>Original Mode</source>
        <translation>原圖模式</translation>
    </message>
</context>
<context>
    <name>IScannerPopupbar</name>
    <message>
        <source>Manual Scan</source>
        <translation>手動掃描</translation>
    </message>
    <message>
        <source>Auto Scan</source>
        <translation>自動掃描</translation>
    </message>
    <message>
        <source>Continuous Scan</source>
        <translation>連續掃描</translation>
    </message>
</context>
<context>
    <name>IScannerSettingFrame</name>
    <message>
        <source>Resolution Setting</source>
        <translation>解析度設定</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>書籍模式</translation>
    </message>
    <message>
        <source>Delete blank pages</source>
        <translation>刪除空白頁</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>裁邊</translation>
    </message>
    <message>
        <source>Auto paging left and right</source>
        <translation>自動左右分頁</translation>
    </message>
    <message>
        <source>Ancient books</source>
        <translation>古籍</translation>
    </message>
    <message>
        <source>Finger-cots</source>
        <translation>去除手指</translation>
    </message>
    <message>
        <source>Identification Mode</source>
        <translation>證件模式</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>分割</translation>
    </message>
    <message>
        <source>Merge up and down</source>
        <translation>上下合併</translation>
    </message>
    <message>
        <source>Merge left and right</source>
        <translation>左右合併</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>文件模式</translation>
    </message>
    <message>
        <source>Auto preview</source>
        <translation>自動預覽</translation>
    </message>
    <message>
        <source>Hole filling</source>
        <translation>補孔</translation>
    </message>
    <message>
        <source>Correct text direction</source>
        <translation>文字方向校正</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>去除黑邊</translation>
    </message>
</context>
<context>
    <name>ISelectPreviewWidget</name>
    <message>
        <source>Click anywhere with the mouse to exit the preview</source>
        <translation>按一下滑鼠任意位置結束預覽</translation>
    </message>
    <message>
        <source>Please manually box select the preview area</source>
        <translation>請手動框選預覽區域</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>全域設定</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>浮水印</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>快速鍵</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Software name:</source>
        <translation>軟體名稱：</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>軟體版本：</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>軟體更新</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>韌體升級</translation>
    </message>
    <message>
        <source>Language settings</source>
        <translation>語言設定</translation>
    </message>
    <message>
        <source>Scanning sound</source>
        <translation>掃描音效</translation>
    </message>
    <message>
        <source>Not play</source>
        <translation>不播放</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Image editing backup settings</source>
        <translation>圖片編輯備份設定</translation>
    </message>
    <message>
        <source>Ask every time before editing</source>
        <translation>每次編輯前詢問</translation>
    </message>
    <message>
        <source>Automatic backup by default</source>
        <translation>預設自動備份</translation>
    </message>
    <message>
        <source>No backup by default</source>
        <translation>預設不備份</translation>
    </message>
    <message>
        <source>Image format settings</source>
        <translation>圖片格式設定</translation>
    </message>
    <message>
        <source>Video format settings</source>
        <translation>影片格式設定</translation>
    </message>
    <message>
        <source>MJPG Compression ratio</source>
        <translation>MJPG 壓縮比</translation>
    </message>
    <message>
        <source>Compression ratio:</source>
        <translation>壓縮比：</translation>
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
        <translation>最佳</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>數值：</translation>
    </message>
    <message>
        <source>Restart the software, to activate the language setting.</source>
        <translation>請重新啟動軟體以套用語言設定。</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>掃描</translation>
    </message>
    <message>
        <source>File storage path</source>
        <translation>檔案儲存路徑</translation>
    </message>
    <message>
        <source>Images:</source>
        <translation>圖片：</translation>
    </message>
    <message>
        <source>Videos:</source>
        <translation>影片：</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>文件：</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>變更資料夾</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Automatically generate image folders with date</source>
        <translation>自動依日期建立圖片資料夾</translation>
    </message>
    <message>
        <source>Naming rules</source>
        <translation>命名規則</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>前置詞</translation>
    </message>
    <message>
        <source>Number start</source>
        <translation>起始編號</translation>
    </message>
    <message>
        <source>Number length</source>
        <translation>編號位數</translation>
    </message>
    <message>
        <source>Number increment</source>
        <translation>編號增量</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Processing file, unable to modify image path!</source>
        <translation>正在處理檔案，無法變更圖片路徑！</translation>
    </message>
    <message>
        <source>The cached data will be all cleared. Are you sure to change the storage path?</source>
        <translation>快取資料將全部清除。確定要變更儲存路徑嗎？</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>確認變更嗎？</translation>
    </message>
    <message>
        <source>Watermark content:</source>
        <translation>浮水印內容：</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>請輸入浮水印文字</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Watermark font:</source>
        <translation>浮水印字型：</translation>
    </message>
    <message>
        <source>Watermark size:</source>
        <translation>浮水印大小：</translation>
    </message>
    <message>
        <source>Watermark color:</source>
        <translation>浮水印顏色：</translation>
    </message>
    <message>
        <source>Watermark position:</source>
        <translation>浮水印位置：</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>置中</translation>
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
        <translation>正在檢查...</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 是檔案，不是資料夾</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>無法將圖片儲存到 %1：%2</translation>
    </message>
    <message>
        <source>the folder is not a full path</source>
        <translation>資料夾不是完整路徑</translation>
    </message>
    <message>
        <source>Choose one folder; the name field holds several: %1</source>
        <translation>請選擇一個資料夾；名稱欄中有多個名稱：%1</translation>
    </message>
    <message>
        <source>No single folder was chosen.</source>
        <translation>沒有選擇單一資料夾。</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是資料夾</translation>
    </message>
    <message>
        <source>The videos cannot be saved in %1: %2</source>
        <translation>無法將影片儲存在 %1：%2</translation>
    </message>
    <message>
        <source>The documents cannot be saved in %1: %2</source>
        <translation>無法將文件儲存在 %1：%2</translation>
    </message>
</context>
<context>
    <name>ISmallCamera</name>
    <message>
        <source>Merge photos</source>
        <translation>合併照片</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>切換攝影機</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Secondary camera not recognized</source>
        <translation>未偵測到副攝影機</translation>
    </message>
</context>
<context>
    <name>ISoftwareUpgrader</name>
    <message>
        <source>App ID or version is empty</source>
        <translation>應用程式 ID 或版本為空</translation>
    </message>
    <message>
        <source>Network Error: %1</source>
        <translation>網路錯誤：%1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>更新位址必須使用 HTTPS</translation>
    </message>
    <message>
        <source>Failed to parse version.json or app not found</source>
        <translation>解析 version.json 失敗或找不到應用程式</translation>
    </message>
    <message>
        <source>Server file list is incomplete</source>
        <translation>伺服器檔案清單不完整</translation>
    </message>
    <message>
        <source>Server file list is empty</source>
        <translation>伺服器檔案清單為空</translation>
    </message>
    <message>
        <source>Failed to download or save file: %1</source>
        <translation>下載或儲存檔案失敗：%1</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>找不到主機 %1</translation>
    </message>
    <message>
        <source>Failed to verify file: %1</source>
        <translation>檔案驗證失敗：%1</translation>
    </message>
    <message>
        <source>No data received for %1 s</source>
        <translation>%1 秒內未收到資料</translation>
    </message>
</context>
<context>
    <name>ISpotlightWidget</name>
    <message>
        <source>Shape</source>
        <translation>形狀</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>ISwitchButton</name>
    <message>
        <source>On</source>
        <translation>開</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關</translation>
    </message>
</context>
<context>
    <name>ITempWidget</name>
    <message>
        <source>Processing...</source>
        <translation>正在處理…</translation>
    </message>
</context>
<context>
    <name>ITextElementToolBar</name>
    <message>
        <source>color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>粗體</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>斜體</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>底線</translation>
    </message>
</context>
<context>
    <name>IThicknessFrame</name>
    <message>
        <source>1 thickness</source>
        <translation>粗細 1</translation>
    </message>
    <message>
        <source>3 thickness</source>
        <translation>粗細 3</translation>
    </message>
    <message>
        <source>5 thickness</source>
        <translation>粗細 5</translation>
    </message>
    <message>
        <source>7 thickness</source>
        <translation>粗細 7</translation>
    </message>
    <message>
        <source>10 thickness</source>
        <translation>粗細 10</translation>
    </message>
    <message>
        <source>20 thickness</source>
        <translation>粗細 20</translation>
    </message>
    <message>
        <source>30 thickness</source>
        <translation>粗細 30</translation>
    </message>
</context>
<context>
    <name>ITimelapseFrame</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Please select a delayed shooting timing time</source>
        <translation>請選擇縮時攝影的間隔時間</translation>
    </message>
</context>
<context>
    <name>ITimerWidget</name>
    <message>
        <source>Recording...</source>
        <translation>正在錄製…</translation>
    </message>
    <message>
        <source>Screen recording failed to initialize, please check...</source>
        <translation>螢幕錄影初始化失敗，請檢查…</translation>
    </message>
    <message>
        <source>Frame(%1)</source>
        <translation>影格(%1)</translation>
    </message>
    <message>
        <source>Timelapse...</source>
        <translation>縮時攝影中…</translation>
    </message>
    <message>
        <source>Thumbnail(%1)</source>
        <translation>張數(%1)</translation>
    </message>
    <message>
        <source>Continuous...</source>
        <translation>連拍中…</translation>
    </message>
    <message>
        <source>Auto Scan...</source>
        <translation>自動掃描中…</translation>
    </message>
    <message>
        <source>Screen recording is abnormal...</source>
        <translation>螢幕錄影異常…</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暫停</translation>
    </message>
</context>
<context>
    <name>ITranslateWidget</name>
    <message>
        <source>Exit AI photo translation</source>
        <translation>結束 AI 拍照翻譯</translation>
    </message>
    <message>
        <source>AI Photo Translation Preview</source>
        <translation>AI 拍照翻譯預覽</translation>
    </message>
    <message>
        <source>Click snap button for AI picture translation</source>
        <translation>按下拍照按鈕進行 AI 圖片翻譯</translation>
    </message>
    <message>
        <source>Photo translation failed, please check if the network connection is normal</source>
        <translation>拍照翻譯失敗，請檢查網路連線是否正常</translation>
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
        <translation>顏色</translation>
    </message>
</context>
<context>
    <name>IUnifiedFormatWidget</name>
    <message>
        <source>A3-Horizontal</source>
        <translation>A3 橫向</translation>
    </message>
    <message>
        <source>A3-Vertical</source>
        <translation>A3 直向</translation>
    </message>
    <message>
        <source>A4-Horizontal</source>
        <translation>A4 橫向</translation>
    </message>
    <message>
        <source>A4-Vertical</source>
        <translation>A4 直向</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自訂</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>不變</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Overspread</source>
        <translation>填滿</translation>
    </message>
    <message>
        <source>Top Edges</source>
        <translation>靠上對齊</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>置中</translation>
    </message>
    <message>
        <source>Bottom Edges</source>
        <translation>靠下對齊</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>靠左對齊</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>靠右對齊</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>背景設定</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>顏色</translation>
    </message>
    <message>
        <source>Content Position</source>
        <translation>內容位置</translation>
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
        <translation>統一尺寸</translation>
    </message>
</context>
<context>
    <name>IUpdateConfirmFrame</name>
    <message>
        <source>Update Available</source>
        <translation>有可用的更新</translation>
    </message>
    <message>
        <source>New version %1 detected. Do you want to upgrade?</source>
        <translation>偵測到新版本 %1，是否升級？</translation>
    </message>
    <message>
        <source>Skip version</source>
        <translation>略過此版本</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>IUsbBurnerWin</name>
    <message>
        <source>Failed to read firmware</source>
        <translation>讀取韌體失敗</translation>
    </message>
    <message>
        <source>Can&apos;t find device</source>
        <translation>找不到裝置</translation>
    </message>
    <message>
        <source>Burn already in progress</source>
        <translation>燒錄已在進行中</translation>
    </message>
    <message>
        <source>Failed to create upgrade thread</source>
        <translation>建立升級執行緒失敗</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>升級失敗</translation>
    </message>
</context>
<context>
    <name>IViewImglist</name>
    <message>
        <source>Pdf composite</source>
        <translation>合成 PDF</translation>
    </message>
    <message>
        <source>Picture printing</source>
        <translation>圖片列印</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Please select an image file first!</source>
        <translation>請先選擇圖片檔案！</translation>
    </message>
    <message>
        <source>The picture could not be saved...</source>
        <translation>無法儲存圖片…</translation>
    </message>
</context>
<context>
    <name>IVisualizer</name>
    <message>
        <source>More settings</source>
        <translation>更多設定</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>查看更多功能</translation>
    </message>
    <message>
        <source>Timelapse</source>
        <translation>縮時攝影</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>螢幕錄影</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>找不到裝置，請檢查裝置連線…</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>開啟裝置失敗，請檢查裝置…</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>設定裝置參數失敗，請檢查裝置…</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>開啟裝置預覽失敗，請檢查裝置…</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>成功！</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>處理後未產生圖片…</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF 檔案儲存成功！</translation>
    </message>
    <message>
        <source>Stop timelapse</source>
        <translation>停止縮時攝影</translation>
    </message>
    <message>
        <source>Pause timelapse</source>
        <translation>暫停縮時攝影</translation>
    </message>
    <message>
        <source>Resume timelapse</source>
        <translation>繼續縮時攝影</translation>
    </message>
    <message>
        <source>Current resolution: 1920*1080</source>
        <translation>目前解析度：1920*1080</translation>
    </message>
    <message>
        <source>You have entered delayed photography mode</source>
        <translation>您已進入縮時攝影模式</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>停止螢幕錄影</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>暫停螢幕錄影</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>繼續螢幕錄影</translation>
    </message>
    <message>
        <source>You have entered screen recording mode</source>
        <translation>您已進入螢幕錄影模式</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>停止連拍</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>暫停連拍</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>繼續連拍</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>您已進入連拍模式</translation>
    </message>
</context>
<context>
    <name>IVisualizerLeftbar</name>
    <message>
        <source>Annotations</source>
        <translation>註解</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>自動對焦</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>影像校正</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>副攝影機</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>比對</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>凍結</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>自動切邊</translation>
    </message>
    <message>
        <source>Select preview</source>
        <translation>選區預覽</translation>
    </message>
    <message>
        <source>Reading Aid</source>
        <translation>閱讀輔助</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>聚光燈</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>放大鏡</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>翻轉</translation>
    </message>
    <message>
        <source>Photo translation</source>
        <translation>拍照翻譯</translation>
    </message>
</context>
<context>
    <name>IVisualizerPopupbar</name>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Screen capture</source>
        <translation>螢幕擷取</translation>
    </message>
    <message>
        <source>Partial capture</source>
        <translation>區域擷取</translation>
    </message>
    <message>
        <source>Continuous capture</source>
        <translation>連續拍攝</translation>
    </message>
    <message>
        <source>Capture to clipboard</source>
        <translation>擷取到剪貼簿</translation>
    </message>
</context>
<context>
    <name>IWatermarkWidget</name>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>請輸入浮水印文字</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>置中</translation>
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
        <translation>浮水印</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>內容：</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>字型：</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>大小：</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>顏色：</translation>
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
        <translation>圖片處理中，結束將捨棄未完成的圖片。仍要結束嗎？</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>無法將圖片儲存到 %1：%2</translation>
    </message>
    <message>
        <source>The video cannot be saved in %1: %2</source>
        <translation>無法將影片儲存到 %1：%2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used now: %2. For this run %3 is used; the next start tries %1 again.</source>
        <translation>資料夾 %1 目前無法使用：%2。本次執行改用 %3；下次啟動時會再試 %1。</translation>
    </message>
</context>
<context>
    <name>OcrLanguages</name>
    <message>
        <source>Simplified Chinese;English</source>
        <translation>簡體中文;英文</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>簡體中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Traditional Chinese;English</source>
        <translation>繁體中文;英文</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
</context>
<context>
    <name>PageMetadata</name>
    <message>
        <source>its EXIF is left out: it is larger than a JPEG segment can hold</source>
        <translation>其 EXIF 未保留：它大於一個 JPEG 區段所能容納的大小</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than a JPEG segment can hold</source>
        <translation>其 EXIF 的一部分未保留：全部內容大於一個 JPEG 區段所能容納的大小</translation>
    </message>
    <message>
        <source>its EXIF is left out: it cannot be read</source>
        <translation>其 EXIF 未保留：無法讀取</translation>
    </message>
    <message>
        <source>its colour profile is left out: it cannot be read</source>
        <translation>其色彩描述檔未保留：無法讀取</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: it is damaged</source>
        <translation>其 EXIF 的一部分未保留：它已損壞</translation>
    </message>
    <message>
        <source>its EXIF is left out: it is larger than the 8 MB the program keeps</source>
        <translation>其 EXIF 未保留：它大於程式所保留的 8 MB</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than the 8 MB the program keeps</source>
        <translation>其 EXIF 的一部分未保留：全部內容大於程式所保留的 8 MB</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds</source>
        <translation>其 EXIF 的一部分未保留：8 位元組整數的欄位，只有 BigTIFF 能容納</translation>
    </message>
    <message>
        <source>its colour profile is left out: it is larger than the 16 MB the program keeps</source>
        <translation>其色彩描述檔未保留：它大於程式所保留的 16 MB</translation>
    </message>
    <message>
        <source>its XMP is left out: the program does not keep XMP</source>
        <translation>其 XMP 未保留：程式不保留 XMP</translation>
    </message>
    <message>
        <source>its IPTC is left out: the program does not keep IPTC</source>
        <translation>其 IPTC 未保留：程式不保留 IPTC</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The file&apos;s name is not valid text on this system: rename the file to open it.</source>
        <translation>檔案名稱在此系統上不是有效的文字：請重新命名檔案後再開啟。</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete.</source>
        <translation>圖片已損壞或不完整。</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>檔案是空的。</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>無法開啟檔案。</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels.</source>
        <translation>圖片太大，無法顯示：%1 x %2 像素。</translation>
    </message>
    <message>
        <source>The file is not a picture this program can read.</source>
        <translation>此檔案不是本程式可讀取的圖片。</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>無法讀取</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>檔案不存在。</translation>
    </message>
    <message>
        <source>its compression (%1) is not supported</source>
        <translation>其壓縮方式（%1）不受支援</translation>
    </message>
    <message>
        <source>its colour model (%1) is not supported</source>
        <translation>其色彩模型（%1）不受支援</translation>
    </message>
    <message>
        <source>samples of %1 bits in format %2 are not supported</source>
        <translation>不支援格式 %2 的 %1 位元取樣</translation>
    </message>
    <message>
        <source>%1 samples a pixel are too few for its colour model</source>
        <translation>每像素 %1 個取樣，對其色彩模型來說太少</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.</source>
        <translation>圖片（%1 x %2 像素）以過大的區塊儲存，無法讀取：%3 x %4 像素。</translation>
    </message>
    <message>
        <source>This TIFF&apos;s layout cannot be read: %1.</source>
        <translation>無法讀取此 TIFF 的配置：%1。</translation>
    </message>
    <message>
        <source>Reading the picture was stopped.</source>
        <translation>圖片讀取已停止。</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) does not fit in the memory there is.</source>
        <translation>圖片（%1 x %2 像素）超出現有記憶體的容量。</translation>
    </message>
    <message>
        <source>a 12-bit JPEG</source>
        <translation>12 位元 JPEG</translation>
    </message>
    <message>
        <source>a lossless JPEG</source>
        <translation>無損 JPEG</translation>
    </message>
    <message>
        <source>The picture is %1, which is not supported.</source>
        <translation>圖片為%1，不受支援。</translation>
    </message>
    <message>
        <source>a JPEG of %1 colour channels</source>
        <translation>%1 個色彩通道的 JPEG</translation>
    </message>
    <message>
        <source>a BMP whose colour masks are not 8 bits each</source>
        <translation>色彩遮罩不是各 8 位元的 BMP</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No space left on device</source>
        <translation>裝置上已無空間</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>超出磁碟配額</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>檔案過大</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>權限不足</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>不允許的操作</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>唯讀檔案系統</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>沒有此檔案或目錄</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>不是目錄</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>是目錄</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>檔案名稱過長</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>輸入/輸出錯誤</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>資源暫時無法使用</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>無法配置記憶體</translation>
    </message>
</context>
<context>
    <name>UnfinishedUpdate</name>
    <message>
        <source>An update is being applied; the program starts again when it is done.</source>
        <translation>正在套用更新；完成後程式會重新啟動。</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished or undone; the program starts as it is (see updater.log).</source>
        <translation>無法完成或復原中斷的更新；程式將以現狀啟動（請參閱 updater.log）。</translation>
    </message>
    <message>
        <source>An interrupted update is finished first; the program starts again in a moment.</source>
        <translation>先完成一次中斷的更新；程式稍後會重新啟動。</translation>
    </message>
    <message>
        <source>The Updater cannot be started (%1); the program starts on its files as they are.</source>
        <translation>無法啟動更新程式（%1）；程式將以現有檔案啟動。</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be written (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>更新未套用：無法寫入程式資料夾（%1）。程式將以現有檔案啟動；更新程式的記錄檔為 %2。</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be locked (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>更新未套用：無法鎖定程式資料夾（%1）。程式將以現有檔案啟動；更新程式的記錄檔為 %2。</translation>
    </message>
    <message>
        <source>The update was not applied: %1 is not the Updater&apos;s lock file; updates apply once it is removed. The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>更新未套用：%1 不是更新程式的鎖定檔；將它移除後即可再套用更新。程式將以現有檔案啟動；更新程式的記錄檔為 %2。</translation>
    </message>
</context>
</TS>
