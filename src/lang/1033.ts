<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BatchReport</name>
    <message>
        <source>the file does not exist</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>the file cannot be read as a picture</source>
        <translation>the file cannot be read as a picture</translation>
    </message>
    <message>
        <source>its result could not be written: %1</source>
        <translation>its result could not be written: %1</translation>
    </message>
    <message>
        <source>it could not be added to the document</source>
        <translation>it could not be added to the document</translation>
    </message>
    <message>
        <source>it could not be copied: %1</source>
        <translation>it could not be copied: %1</translation>
    </message>
    <message>
        <source>its result could not replace it: %1</source>
        <translation>its result could not replace it: %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete</source>
        <translation>the picture is damaged or incomplete</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 could not be written: %2</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed:</source>
        <translation>%1 of %2 pages could not be processed:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>the picture is too large: %1 pixels</source>
        <translation>the picture is too large: %1 pixels</translation>
    </message>
    <message>
        <source>the file&apos;s name is not valid text on this system</source>
        <translation>the file&apos;s name is not valid text on this system</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 was saved.</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) is stored in blocks too large to read: %2 pixels</source>
        <translation>the picture (%1 pixels) is stored in blocks too large to read: %2 pixels</translation>
    </message>
    <message>
        <source>this TIFF&apos;s layout cannot be read: %1</source>
        <translation>this TIFF&apos;s layout cannot be read: %1</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages and is left as it is: this job changes single pages only</source>
        <translation>it is a TIFF of %1 pages and is left as it is: this job changes single pages only</translation>
    </message>
    <message>
        <source>the chain of its pages breaks off after page %1, so its later pages cannot be read, and it is left as it is: this job changes single pages only</source>
        <translation>the chain of its pages breaks off after page %1, so its later pages cannot be read, and it is left as it is: this job changes single pages only</translation>
    </message>
    <message>
        <source>its pages after page %1 cannot be read: the chain of its pages breaks off there</source>
        <translation>its pages after page %1 cannot be read: the chain of its pages breaks off there</translation>
    </message>
    <message>
        <source>it is a TIFF of 2 pages: page 2 is left out, as only a file&apos;s first page is converted</source>
        <translation>it is a TIFF of 2 pages: page 2 is left out, as only a file&apos;s first page is converted</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file&apos;s first page is converted</source>
        <translation>it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file&apos;s first page is converted</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1, page %2</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) does not fit in the memory there is</source>
        <translation>the picture (%1 pixels) does not fit in the memory there is</translation>
    </message>
    <message>
        <source>it could not be processed: %1</source>
        <translation>it could not be processed: %1</translation>
    </message>
    <message>
        <source>The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).</source>
        <translation>The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed, nor could those past a break in a chain of pages:</source>
        <translation>%1 of %2 pages could not be processed, nor could those past a break in a chain of pages:</translation>
    </message>
    <message>
        <source>The pages past a break in a chain of pages could not be read:</source>
        <translation>The pages past a break in a chain of pages could not be read:</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written without part of what their files held:</source>
        <translation>%1 of %2 pages were written without part of what their files held:</translation>
    </message>
    <message>
        <source>text recognition could not read it</source>
        <translation>text recognition could not read it</translation>
    </message>
    <message>
        <source>text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels</source>
        <translation>text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels</translation>
    </message>
    <message>
        <source>the picture is %1, which is not supported</source>
        <translation>the picture is %1, which is not supported</translation>
    </message>
</context>
<context>
    <name>IAutoPreviewFrame</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Rescan</translation>
    </message>
</context>
<context>
    <name>IBackupFrame</name>
    <message>
        <source>File backup</source>
        <translation>File backup</translation>
    </message>
    <message>
        <source>Do I need to back up the original image before editing?</source>
        <translation>Do I need to back up the original image before editing?</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>No backup</translation>
    </message>
    <message>
        <source>Default selection, don&apos;t ask next time</source>
        <translation>Default selection, don&apos;t ask next time</translation>
    </message>
    <message>
        <source>Backup Settings: Global Settings &gt; General &gt; Picture Editing Settings</source>
        <translation>Backup Settings: Global Settings &gt; General &gt; Picture Editing Settings</translation>
    </message>
</context>
<context>
    <name>IBarcodeFrame</name>
    <message>
        <source>Barcode recognition results</source>
        <translation>Barcode recognition results</translation>
    </message>
    <message>
        <source>No barcode</source>
        <translation>No barcode</translation>
    </message>
    <message>
        <source>The barcode content has been saved to exce</source>
        <translation>The barcode content has been saved to exce</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Open Directory</translation>
    </message>
</context>
<context>
    <name>IBatchFrame</name>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>The watermark content cannot be empty.</source>
        <translation>The watermark content cannot be empty.</translation>
    </message>
    <message>
        <source>File *.pdf</source>
        <translation>File *.pdf</translation>
    </message>
    <message>
        <source>File *.tif</source>
        <translation>File *.tif</translation>
    </message>
    <message>
        <source>The storage location is not allowed to be the same as the current file!</source>
        <translation>The storage location is not allowed to be the same as the current file!</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>File Processing Done</translation>
    </message>
    <message>
        <source>File *.%1</source>
        <translation>File *.%1</translation>
    </message>
</context>
<context>
    <name>IBoardToolBar</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Pencil</translation>
    </message>
    <message>
        <source>Flash pen</source>
        <translation>Flash pen</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Thickness</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparency</translation>
    </message>
</context>
<context>
    <name>ICameraControlsDialog</name>
    <message>
        <source>Exposure</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>Pan</translation>
    </message>
    <message>
        <source>Tilt</source>
        <translation>Tilt</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>Iris</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>White balance</source>
        <translation>White balance</translation>
    </message>
    <message>
        <source>Backlight compensation</source>
        <translation>Backlight compensation</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Power line frequency</source>
        <translation>Power line frequency</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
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
        <translation>Auto</translation>
    </message>
    <message>
        <source>Camera controls</source>
        <translation>Camera controls</translation>
    </message>
    <message>
        <source>This camera offers no controls.</source>
        <translation>This camera offers no controls.</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Restore default</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>The camera is not open.</source>
        <translation>The camera is not open.</translation>
    </message>
</context>
<context>
    <name>ICameraElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>ICameraSettingFrame</name>
    <message>
        <source>Camera settings</source>
        <translation>Camera settings</translation>
    </message>
    <message>
        <source>Focus:</source>
        <translation>Focus:</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>Exposure:</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Restore default</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Brightness:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturation:</translation>
    </message>
    <message>
        <source>Camera:</source>
        <translation>Camera:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>Rotate:</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>Flip:</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>Left rotation</source>
        <translation>Left rotation</translation>
    </message>
    <message>
        <source>Right rotation</source>
        <translation>Right rotation</translation>
    </message>
    <message>
        <source>Y-axis mirror</source>
        <translation>Y-axis mirror</translation>
    </message>
    <message>
        <source>X-axis mirror</source>
        <translation>X-axis mirror</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>Zoom-in</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>Zoom-out</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Photo Mode:</source>
        <translation>Photo Mode:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>B&amp;W</source>
        <translation>B&amp;W</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grey</translation>
    </message>
</context>
<context>
    <name>ICaptureFrame</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
</context>
<context>
    <name>ICaptureWidget</name>
    <message>
        <source>Leave blank</source>
        <translation>Leave blank</translation>
    </message>
    <message>
        <source>Cut off</source>
        <translation>Cut off</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Image crop</translation>
    </message>
    <message>
        <source>Set baseline:</source>
        <translation>Set baseline:</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Cutting method:</source>
        <translation>Cutting method:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>This flag is used to crop all selected images</source>
        <translation>This flag is used to crop all selected images</translation>
    </message>
    <message>
        <source>This dotted line indicates that it is only used to crop the current image</source>
        <translation>This dotted line indicates that it is only used to crop the current image</translation>
    </message>
</context>
<context>
    <name>IColorDialog</name>
    <message>
        <source>Select color</source>
        <translation>Select color</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>IColorFrame</name>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
</context>
<context>
    <name>IColorPalette</name>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>More</source>
        <translation>More</translation>
    </message>
</context>
<context>
    <name>ICommonTextElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>ICompareWidget</name>
    <message>
        <source>Import File</source>
        <translation>Import File</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraFrame</name>
    <message>
        <source>Continuous shooting</source>
        <translation>Continuous shooting</translation>
    </message>
    <message>
        <source>A total of continuous</source>
        <translation>A total of continuous</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>pictures</translation>
    </message>
    <message>
        <source>Determine if a pdf file needs to be composited</source>
        <translation>Determine if a pdf file needs to be composited</translation>
    </message>
    <message>
        <source>Or just exit continuous mode!</source>
        <translation>Or just exit continuous mode!</translation>
    </message>
    <message>
        <source>Composite PDF file and exit</source>
        <translation>Composite PDF file and exit</translation>
    </message>
    <message>
        <source>Exit continuous</source>
        <translation>Exit continuous</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraSettingFrame</name>
    <message>
        <source>Continuous settings</source>
        <translation>Continuous settings</translation>
    </message>
    <message>
        <source>Continuous Number:</source>
        <translation>Continuous Number:</translation>
    </message>
    <message>
        <source>Time interval:</source>
        <translation>Time interval:</translation>
    </message>
    <message>
        <source>Start continuous</source>
        <translation>Start continuous</translation>
    </message>
    <message>
        <source>Please enter quantity and interval</source>
        <translation>Please enter quantity and interval</translation>
    </message>
</context>
<context>
    <name>IConvertWidget</name>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centered</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Adaptive</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>No compression</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Format convert</translation>
    </message>
    <message>
        <source>Select format</source>
        <translation>Select format</translation>
    </message>
    <message>
        <source>Export dimensions</source>
        <translation>Export dimensions</translation>
    </message>
    <message>
        <source>Compression mode</source>
        <translation>Compression mode</translation>
    </message>
</context>
<context>
    <name>IDCardFrame</name>
    <message>
        <source>ID card information read</source>
        <translation>ID card information read</translation>
    </message>
    <message>
        <source>People&apos;s Republic of China resident identity card</source>
        <translation>People&apos;s Republic of China resident identity card</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>Nation:</source>
        <translation>Nation:</translation>
    </message>
    <message>
        <source>Birthday:</source>
        <translation>Birthday:</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Address:</translation>
    </message>
    <message>
        <source>ID card number:</source>
        <translation>ID card number:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Agency:</source>
        <translation>Agency:</translation>
    </message>
    <message>
        <source>Validity period:</source>
        <translation>Validity period:</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>Export information</source>
        <translation>Export information</translation>
    </message>
    <message>
        <source>Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period</source>
        <translation>Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period</translation>
    </message>
    <message>
        <source>Export was successful</source>
        <translation>Export was successful</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>Export failed</translation>
    </message>
</context>
<context>
    <name>IDocScan</name>
    <message>
        <source>Single scan</source>
        <translation>Single scan</translation>
    </message>
    <message>
        <source>Timing scan</source>
        <translation>Timing scan</translation>
    </message>
    <message>
        <source>Auto scan</source>
        <translation>Auto scan</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>No device found, please verify the connection of the device...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Feature not supported on this device...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Barcode recognition failed...</translation>
    </message>
</context>
<context>
    <name>IDocScanLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Color Mode</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>B/W</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Stamp</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Scan Mode</translation>
    </message>
    <message>
        <source>Single page mode</source>
        <translation>Single page mode</translation>
    </message>
    <message>
        <source>Auto hole filling</source>
        <translation>Auto hole filling</translation>
    </message>
    <message>
        <source>Remove black border</source>
        <translation>Remove black border</translation>
    </message>
    <message>
        <source>Preview after scanning</source>
        <translation>Preview after scanning</translation>
    </message>
    <message>
        <source>Book mode</source>
        <translation>Book mode</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Trim</translation>
    </message>
    <message>
        <source>Finger cots</source>
        <translation>Finger cots</translation>
    </message>
    <message>
        <source>Ancient book</source>
        <translation>Ancient book</translation>
    </message>
    <message>
        <source>Remove blank page</source>
        <translation>Remove blank page</translation>
    </message>
    <message>
        <source>Card mode</source>
        <translation>Card mode</translation>
    </message>
    <message>
        <source>Up and down</source>
        <translation>Up and down</translation>
    </message>
    <message>
        <source>Left and right</source>
        <translation>Left and right</translation>
    </message>
    <message>
        <source>Manual select mode</source>
        <translation>Manual select mode</translation>
    </message>
    <message>
        <source>Multi-target auto edging</source>
        <translation>Multi-target auto edging</translation>
    </message>
    <message>
        <source>Code scan mode</source>
        <translation>Code scan mode</translation>
    </message>
    <message>
        <source>Original mode</source>
        <translation>Original mode</translation>
    </message>
    <message>
        <source>Camera Settings</source>
        <translation>Camera Settings</translation>
    </message>
</context>
<context>
    <name>IDoccamera</name>
    <message>
        <source>More settings</source>
        <translation>More settings</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Take Pictures</translation>
    </message>
    <message>
        <source>Continuous shooting</source>
        <translation>Continuous shooting</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Screen Recording</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>See more features</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Certificate</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>No device found, please verify the connection of the device...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Failed to open the device, please verify the device...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Failed to set the parameter of the device, please verify the device...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device....</source>
        <translation>Failed to open the preview of the device, please verify the device....</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Stop continuous shooting</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Pause continuous shooting</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Resume continuous shooting</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>You are in continuous shooting mode</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Stop screen recording</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Pause screen recording</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Resume screen recording</translation>
    </message>
    <message>
        <source>You are in screen recording mode</source>
        <translation>You are in screen recording mode</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>No image is generated after processing...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Barcode recognition failed...</translation>
    </message>
    <message>
        <source>ID card read failed...</source>
        <translation>ID card read failed...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF file saved successfully!</translation>
    </message>
</context>
<context>
    <name>IDoccameraItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Please place your identification card face up and continue scanning</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Please place your identification card face down and continue scanning</translation>
    </message>
    <message>
        <source>Please put the ID card into the card reader slot</source>
        <translation>Please put the ID card into the card reader slot</translation>
    </message>
    <message>
        <source>Please manually select the scanning area</source>
        <translation>Please manually select the scanning area</translation>
    </message>
</context>
<context>
    <name>IDoccameraLeftbar</name>
    <message>
        <source>Original image</source>
        <translation>Original image</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Auto edging</translation>
    </message>
    <message>
        <source>Multi‑target edging</source>
        <translation>Multi‑target edging</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>Manual mode</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Auto focus</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Image calibration</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Secondary camera</translation>
    </message>
</context>
<context>
    <name>IDoccameraList</name>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Open directory</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected file?</source>
        <translation>Are you sure to delete the selected file?</translation>
    </message>
</context>
<context>
    <name>IDoccameraParameter</name>
    <message>
        <source>Brightness:</source>
        <translation>Brightness:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturation:</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Defaults</translation>
    </message>
</context>
<context>
    <name>IDoccameraPopupbar</name>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Stamp</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Grayscale</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Remove black borders</translation>
    </message>
    <message>
        <source>Remove background color</source>
        <translation>Remove background color</translation>
    </message>
    <message>
        <source>Barcode&amp;QR code</source>
        <translation>Barcode&amp;QR code</translation>
    </message>
    <message>
        <source>ID card reader</source>
        <translation>ID card reader</translation>
    </message>
</context>
<context>
    <name>IDocument</name>
    <message>
        <source>Please select the list file on the left first</source>
        <translation>Please select the list file on the left first</translation>
    </message>
    <message>
        <source>Files List</source>
        <translation>Files List</translation>
    </message>
    <message>
        <source>Books List</source>
        <translation>Books List</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Add Files</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Open Directory</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Delete Files</translation>
    </message>
    <message>
        <source>Check All/Inverse</source>
        <translation>Check All/Inverse</translation>
    </message>
    <message>
        <source>Check Left All/Inverse</source>
        <translation>Check Left All/Inverse</translation>
    </message>
    <message>
        <source>Check Right All/Inverse</source>
        <translation>Check Right All/Inverse</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Import File</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>Are you sure you want to delete this file?</translation>
    </message>
    <message>
        <source>%1 of %2 pictures could not be backed up to %3.</source>
        <translation>%1 of %2 pictures could not be backed up to %3.</translation>
    </message>
    <message>
        <source>The backup is successful. Open the backup directory?</source>
        <translation>The backup is successful. Open the backup directory?</translation>
    </message>
    <message>
        <source>The backup is successful</source>
        <translation>The backup is successful</translation>
    </message>
    <message>
        <source>Batch Print</source>
        <translation>Batch Print</translation>
    </message>
    <message>
        <source>No more pages can be inserted after this page.</source>
        <translation>No more pages can be inserted after this page.</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>The file %1 already exists.</translation>
    </message>
    <message>
        <source>The file could not be replaced.</source>
        <translation>The file could not be replaced.</translation>
    </message>
    <message>
        <source>These files could not be inserted: %1</source>
        <translation>These files could not be inserted: %1</translation>
    </message>
    <message>
        <source>Nothing is printed: none of the pages can be read.</source>
        <translation>Nothing is printed: none of the pages can be read.</translation>
    </message>
    <message>
        <source>Pages that cannot be read are left out of the print.</source>
        <translation>Pages that cannot be read are left out of the print.</translation>
    </message>
    <message>
        <source>%1 - %2 pages</source>
        <translation>%1 - %2 pages</translation>
    </message>
    <message>
        <source>Of a TIFF of several pages only the first page is printed:</source>
        <translation>Of a TIFF of several pages only the first page is printed:</translation>
    </message>
</context>
<context>
    <name>IDocumentName</name>
    <message>
        <source>&quot;%1&quot; is only a suffix. Please enter a file name.</source>
        <translation>&quot;%1&quot; is only a suffix. Please enter a file name.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder. Please enter a file name.</source>
        <translation>&quot;%1&quot; is a folder. Please enter a file name.</translation>
    </message>
    <message>
        <source>The file %1 already exists. Replace it?</source>
        <translation>The file %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name. Please enter a file name.</source>
        <translation>&quot;%1&quot; is not a file name. Please enter a file name.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends with a dot or a space. Please enter the name without it.</source>
        <translation>&quot;%1&quot; ends with a dot or a space. Please enter the name without it.</translation>
    </message>
    <message>
        <source>The file name is too long: this folder takes names of at most %1 bytes, and this one takes %2. Please enter a shorter name.</source>
        <translation>The file name is too long: this folder takes names of at most %1 bytes, and this one takes %2. Please enter a shorter name.</translation>
    </message>
    <message>
        <source>The name holds a line break or another control character. Please enter the name without it.</source>
        <translation>The name holds a line break or another control character. Please enter the name without it.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Please choose a folder that exists.</source>
        <translation>The folder %1 does not exist. Please choose a folder that exists.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a path, not a name: a file name cannot hold &quot;/&quot;. Please enter the name without it.</source>
        <translation>&quot;%1&quot; is a path, not a name: a file name cannot hold &quot;/&quot;. Please enter the name without it.</translation>
    </message>
</context>
<context>
    <name>IEditTitle</name>
    <message>
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>File Processing</source>
        <translation>File Processing</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Book Scanner</translation>
    </message>
    <message>
        <source>Document Camera</source>
        <translation>Document Camera</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Camera Scanner</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Scanner</translation>
    </message>
    <message>
        <source>Screen recording mode</source>
        <translation>Screen recording mode</translation>
    </message>
    <message>
        <source>Continuous shooting mode</source>
        <translation>Continuous shooting mode</translation>
    </message>
    <message>
        <source>Timelapse mode</source>
        <translation>Timelapse mode</translation>
    </message>
    <message>
        <source>Automatic scanning mode</source>
        <translation>Automatic scanning mode</translation>
    </message>
</context>
<context>
    <name>IEraseFrame</name>
    <message>
        <source>Eraser:</source>
        <translation>Eraser:</translation>
    </message>
</context>
<context>
    <name>IFFmpegApi</name>
    <message>
        <source>Failed to open input stream device</source>
        <translation>Failed to open input stream device</translation>
    </message>
    <message>
        <source>Initialization output failed</source>
        <translation>Initialization output failed</translation>
    </message>
</context>
<context>
    <name>IFigureFrame</name>
    <message>
        <source>Straight line</source>
        <translation>Straight line</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Oval</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Arrow line</source>
        <translation>Arrow line</translation>
    </message>
</context>
<context>
    <name>IFilterWidget</name>
    <message>
        <source>Color mode</source>
        <translation>Color mode</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Color Mode</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>B&amp;W Mode</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Gray Mode</translation>
    </message>
    <message>
        <source>Stamp Seal Mode</source>
        <translation>Stamp Seal Mode</translation>
    </message>
    <message>
        <source>Anti-counterfeiting</source>
        <translation>Anti-counterfeiting</translation>
    </message>
</context>
<context>
    <name>IFirmwareUpgrader</name>
    <message>
        <source>Idle</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Checking</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Downloading</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Verifying</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>Burning</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>Rebooting</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Device info is invalid, please call setDeviceInfo() first</source>
        <translation>Device info is invalid, please call setDeviceInfo() first</translation>
    </message>
    <message>
        <source>Failed to download version.json: %1</source>
        <translation>Failed to download version.json: %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>The update address must use HTTPS</translation>
    </message>
    <message>
        <source>Downloaded version.json is empty</source>
        <translation>Downloaded version.json is empty</translation>
    </message>
    <message>
        <source>HTTP error: %1</source>
        <translation>HTTP error: %1</translation>
    </message>
    <message>
        <source>JSON parsing failed: %1</source>
        <translation>JSON parsing failed: %1</translation>
    </message>
    <message>
        <source>version.json root is not an object</source>
        <translation>version.json root is not an object</translation>
    </message>
    <message>
        <source>version.json missing &apos;devices&apos; array</source>
        <translation>version.json missing &apos;devices&apos; array</translation>
    </message>
    <message>
        <source>No matching device found: %1 VID=%2, PID=%3, HW=%4</source>
        <translation>No matching device found: %1 VID=%2, PID=%3, HW=%4</translation>
    </message>
    <message>
        <source>Current state does not allow upgrade: %1</source>
        <translation>Current state does not allow upgrade: %1</translation>
    </message>
    <message>
        <source>Cannot save file: %1</source>
        <translation>Cannot save file: %1</translation>
    </message>
    <message>
        <source>Failed to download firmware: %1</source>
        <translation>Failed to download firmware: %1</translation>
    </message>
    <message>
        <source>Downloaded firmware file is empty</source>
        <translation>Downloaded firmware file is empty</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded.</source>
        <translation>Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded.</translation>
    </message>
    <message>
        <source>Access denied to firmware file (HTTP 403).</source>
        <translation>Access denied to firmware file (HTTP 403).</translation>
    </message>
    <message>
        <source>Firmware download failed, HTTP: %1</source>
        <translation>Firmware download failed, HTTP: %1</translation>
    </message>
    <message>
        <source>Cannot open file for verification: %1</source>
        <translation>Cannot open file for verification: %1</translation>
    </message>
    <message>
        <source>MD5 calculation failed</source>
        <translation>MD5 calculation failed</translation>
    </message>
    <message>
        <source>MD5 verification failed
Expected: %1
Actual: %2</source>
        <translation>MD5 verification failed
Expected: %1
Actual: %2</translation>
    </message>
    <message>
        <source>Firmware upgrade completed successfully!</source>
        <translation>Firmware upgrade completed successfully!</translation>
    </message>
    <message>
        <source>Failed to start burn</source>
        <translation>Failed to start burn</translation>
    </message>
    <message>
        <source>Unknown network error</source>
        <translation>Unknown network error</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404).</source>
        <translation>Firmware file not found on server (HTTP 404).</translation>
    </message>
    <message>
        <source>Download version.json timeout</source>
        <translation>Download version.json timeout</translation>
    </message>
    <message>
        <source>Download firmware timeout</source>
        <translation>Download firmware timeout</translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation>Operation timeout</translation>
    </message>
    <message>
        <source>%1 (retried %2 times)</source>
        <translation>%1 (retried %2 times)</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Host %1 not found</translation>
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
        <translation>Export</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Format convert</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Image compression</source>
        <translation>Image compression</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Image processing</source>
        <translation>Image processing</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>Color mode</translation>
    </message>
    <message>
        <source>Color balance</source>
        <translation>Color balance</translation>
    </message>
    <message>
        <source>Holes filling</source>
        <translation>Holes filling</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Watermark</translation>
    </message>
    <message>
        <source>e-Signature</source>
        <translation>e-Signature</translation>
    </message>
    <message>
        <source>Size adjusment</source>
        <translation>Size adjustment</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Image crop</translation>
    </message>
    <message>
        <source>Image rotate</source>
        <translation>Image rotate</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Unified size</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>AI assistant</translation>
    </message>
</context>
<context>
    <name>IHotkeySetting</name>
    <message>
        <source>Please enter the new shortcut directly on the keyboard</source>
        <translation>Please enter the new shortcut directly on the keyboard</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
</context>
<context>
    <name>IImageTansformThread</name>
    <message>
        <source>the page format has no size</source>
        <translation>the page format has no size</translation>
    </message>
    <message>
        <source>the naming rule is incomplete</source>
        <translation>the naming rule is incomplete</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 already exists</translation>
    </message>
    <message>
        <source>the PDF writer could not start</source>
        <translation>the PDF writer could not start</translation>
    </message>
    <message>
        <source>none of its pages could be read</source>
        <translation>none of its pages could be read</translation>
    </message>
    <message>
        <source>the TIF writer failed</source>
        <translation>the TIF writer failed</translation>
    </message>
    <message>
        <source>the OFD package could not be made</source>
        <translation>the OFD package could not be made</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>the picture cannot be encoded</translation>
    </message>
    <message>
        <source>the file number cannot be stored in the settings file</source>
        <translation>the file number cannot be stored in the settings file</translation>
    </message>
    <message>
        <source>the PDF writer failed</source>
        <translation>the PDF writer failed</translation>
    </message>
    <message>
        <source>there is not enough memory for it</source>
        <translation>there is not enough memory for it</translation>
    </message>
    <message>
        <source>a page with a side of 32767 pixels or more can only be turned by quarter turns</source>
        <translation>a page with a side of 32767 pixels or more can only be turned by quarter turns</translation>
    </message>
</context>
<context>
    <name>IImgListItem</name>
    <message>
        <source>Replacement Scan</source>
        <translation>Replacement Scan</translation>
    </message>
    <message>
        <source>Scan Insertion</source>
        <translation>Scan Insertion</translation>
    </message>
    <message>
        <source>File Replacement</source>
        <translation>File Replacement</translation>
    </message>
    <message>
        <source>File Insertion</source>
        <translation>File Insertion</translation>
    </message>
</context>
<context>
    <name>IJumpFrame</name>
    <message>
        <source>Scan type switch</source>
        <translation>Scan type switch</translation>
    </message>
    <message>
        <source>Please select the scan type.</source>
        <translation>Please select the scan type.</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Camera Scanner</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Book Scanner</translation>
    </message>
</context>
<context>
    <name>IMagnifierFrame</name>
    <message>
        <source>Magnifier</source>
        <translation>Magnifier</translation>
    </message>
</context>
<context>
    <name>IMsgBox</name>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>IOTA</name>
    <message>
        <source>No device detected, please check the USB connection.</source>
        <translation>No device detected, please check the USB connection.</translation>
    </message>
    <message>
        <source>Your device firmware is already up to date.</source>
        <translation>Your device firmware is already up to date.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Device Name:      %1
Hardware Version: %2  -&gt;  %3
Firmware Version: %4  -&gt;  %5

Release Notes:
%6</source>
        <translation>Device Name:      %1
Hardware Version: %2  -&gt;  %3
Firmware Version: %4  -&gt;  %5

Release Notes:
%6</translation>
    </message>
    <message>
        <source>Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting.</source>
        <translation>Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting.</translation>
    </message>
    <message>
        <source>Your software is already up to date.</source>
        <translation>Your software is already up to date.</translation>
    </message>
    <message>
        <source>The update has been downloaded. The application will restart to apply the changes.</source>
        <translation>The update has been downloaded. The application will restart to apply the changes.</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Checking for updates...</translation>
    </message>
</context>
<context>
    <name>IOcrEngine</name>
    <message>
        <source>Error while loading ABBYY FineReader Engine</source>
        <translation>Error while loading ABBYY FineReader Engine</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>The file %1 could not be created (%2).</source>
        <translation>The file %1 could not be created (%2).</translation>
    </message>
    <message>
        <source>The file %1 could not be written (%2).</source>
        <translation>The file %1 could not be written (%2).</translation>
    </message>
    <message>
        <source>The recognition data for %1 is not installed.</source>
        <translation>The recognition data for %1 is not installed.</translation>
    </message>
    <message>
        <source>The recognition data folder %1 does not exist.</source>
        <translation>The recognition data folder %1 does not exist.</translation>
    </message>
    <message>
        <source>The picture %1 could not be read.</source>
        <translation>The picture %1 could not be read.</translation>
    </message>
</context>
<context>
    <name>IOcrFrame</name>
    <message>
        <source>Text recognition</source>
        <translation>Text recognition</translation>
    </message>
    <message>
        <source>Currently selected language:</source>
        <translation>Currently selected language:</translation>
    </message>
    <message>
        <source>Please select language:</source>
        <translation>Please select language:</translation>
    </message>
    <message>
        <source>Export file type:</source>
        <translation>Export file type:</translation>
    </message>
    <message>
        <source>Generate progress:</source>
        <translation>Generate progress:</translation>
    </message>
    <message>
        <source>Start OCR</source>
        <translation>Start OCR</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>Please select a language first!</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>File Processing Done</translation>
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
        <translation>Select language:</translation>
    </message>
    <message>
        <source>Export format:</source>
        <translation>Export format:</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>Please select a language first!</translation>
    </message>
</context>
<context>
    <name>IOnlineProgressFrame</name>
    <message>
        <source>Online Upgrade</source>
        <translation>Online Upgrade</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Firmware Online Upgrade</source>
        <translation>Firmware Online Upgrade</translation>
    </message>
    <message>
        <source>Software Online Upgrade</source>
        <translation>Software Online Upgrade</translation>
    </message>
    <message>
        <source>During the upgrade process, please do not power off, close the software, or unplug the device.</source>
        <translation>During the upgrade process, please do not power off, close the software, or unplug the device.</translation>
    </message>
    <message>
        <source>During the update process, please do not power off or close the software.</source>
        <translation>During the update process, please do not power off or close the software.</translation>
    </message>
    <message>
        <source>Firmware upgrade is in progress and cannot be canceled.</source>
        <translation>Firmware upgrade is in progress and cannot be canceled.</translation>
    </message>
</context>
<context>
    <name>IOutputRows</name>
    <message>
        <source>File name:</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>Storage path:</source>
        <translation>Storage path:</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Modify directory</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Open directory</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>Confirm modification?</translation>
    </message>
</context>
<context>
    <name>IParameterWidget</name>
    <message>
        <source>Color balance</source>
        <translation>Color balance</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Sharpness</translation>
    </message>
</context>
<context>
    <name>IPdfFrame</name>
    <message>
        <source>PDF Generator</source>
        <translation>PDF Generator</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF file saved successfully!</translation>
    </message>
    <message>
        <source>The PDF file could not be saved!</source>
        <translation>The PDF file could not be saved!</translation>
    </message>
    <message>
        <source>TIF Generator</source>
        <translation>TIF Generator</translation>
    </message>
    <message>
        <source>TIF file saved successfully!</source>
        <translation>TIF file saved successfully!</translation>
    </message>
    <message>
        <source>The TIF file could not be saved!</source>
        <translation>The TIF file could not be saved!</translation>
    </message>
    <message>
        <source>OFD Generator</source>
        <translation>OFD Generator</translation>
    </message>
    <message>
        <source>OFD file saved successfully!</source>
        <translation>OFD file saved successfully!</translation>
    </message>
    <message>
        <source>The OFD file could not be saved!</source>
        <translation>The OFD file could not be saved!</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Add picture</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>Reverse order</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>NO.</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>Image file</translation>
    </message>
    <message>
        <source>Export picture mode:</source>
        <translation>Export picture mode:</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Equivalently centered</source>
        <translation>Equivalently centered</translation>
    </message>
    <message>
        <source>Adaptive size</source>
        <translation>Adaptive size</translation>
    </message>
    <message>
        <source>Compress mode:</source>
        <translation>Compress mode:</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>No compression</translation>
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
        <translation>Build progress:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Picture Preview</source>
        <translation>Picture Preview</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Import File</translation>
    </message>
    <message>
        <source>Please add a picture first</source>
        <translation>Please add a picture first</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 was saved.</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 was not saved.</translation>
    </message>
</context>
<context>
    <name>IPopupButton</name>
    <message>
        <source>Thumbnail</source>
        <translation>Thumbnail</translation>
    </message>
</context>
<context>
    <name>IRecordVideoFrame</name>
    <message>
        <source>Exit recording</source>
        <translation>Exit recording</translation>
    </message>
    <message>
        <source>Complete screen recording</source>
        <translation>Complete screen recording</translation>
    </message>
    <message>
        <source>Do you want to open the screen recording file directory?</source>
        <translation>Do you want to open the screen recording file directory?</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Open Directory</translation>
    </message>
</context>
<context>
    <name>IRenameWidget</name>
    <message>
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Naming rules:</source>
        <translation>Naming rules:</translation>
    </message>
    <message>
        <source>Prefix+Number</source>
        <translation>Prefix+Number</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>Prefix:</translation>
    </message>
    <message>
        <source>No more than 5 characters, can be empty, cannot end with a number or space</source>
        <translation>No more than 5 characters, can be empty, cannot end with a number or space</translation>
    </message>
    <message>
        <source>Number length:</source>
        <translation>Number length:</translation>
    </message>
    <message>
        <source>Number start:</source>
        <translation>Number start:</translation>
    </message>
    <message>
        <source>Number increment:</source>
        <translation>Number increment:</translation>
    </message>
    <message>
        <source>File rename preview:</source>
        <translation>File rename preview:</translation>
    </message>
</context>
<context>
    <name>IReplacingFile</name>
    <message>
        <source>nothing was written</source>
        <translation>nothing was written</translation>
    </message>
</context>
<context>
    <name>IRotateWidget</name>
    <message>
        <source>Image rotate</source>
        <translation>Image rotate</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>No Change</translation>
    </message>
    <message>
        <source>90º CW Rotation</source>
        <translation>90º CW Rotation</translation>
    </message>
    <message>
        <source>90º CCW Rotation</source>
        <translation>90º CCW Rotation</translation>
    </message>
    <message>
        <source>180° Rotation</source>
        <translation>180° Rotation</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>Flip Vertically</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>Flip Horizontally</translation>
    </message>
    <message>
        <source>Fine adjust</source>
        <translation>Fine adjust</translation>
    </message>
</context>
<context>
    <name>IScanner</name>
    <message>
        <source>Take Pictures</source>
        <translation>Take Pictures</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Failed to open the device, please verify the device...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Failed to set the parameter of the device, please verify the device...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>Failed to open the preview of the device, please verify the device...</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Stop continuous shooting</translation>
    </message>
    <message>
        <source>Stop automatic scanning</source>
        <translation>Stop automatic scanning</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Pause continuous shooting</translation>
    </message>
    <message>
        <source>Pause automatic scanning</source>
        <translation>Pause automatic scanning</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Resume continuous shooting</translation>
    </message>
    <message>
        <source>Resume automatic scanning</source>
        <translation>Resume automatic scanning</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>You are in continuous shooting mode</translation>
    </message>
    <message>
        <source>You have entered automatic scanning mode</source>
        <translation>You have entered automatic scanning mode</translation>
    </message>
    <message>
        <source>The scan failed...</source>
        <translation>The scan failed...</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>No image is generated after processing...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF file saved successfully!</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>Scan Settings</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Scan Mode</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>No device found, please verify the connection of the device...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Feature not supported on this device...</translation>
    </message>
    <message>
        <source>The scanner&apos;s lights and laser cannot be driven: this system shows no roll control for the camera. Install the rule with &quot;sudo make install-udev-rule&quot; (README, Cameras).</source>
        <translation>The scanner&apos;s lights and laser cannot be driven: this system shows no roll control for the camera. Install the rule with &quot;sudo make install-udev-rule&quot; (README, Cameras).</translation>
    </message>
</context>
<context>
    <name>IScannerItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Please place your identification card face up and continue scanning</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Please place your identification card face down and continue scanning</translation>
    </message>
    <message>
        <source>Documents within the area will be split</source>
        <translation>Documents within the area will be split</translation>
    </message>
    <message>
        <source>Please manually box the area</source>
        <translation>Please manually box the area</translation>
    </message>
</context>
<context>
    <name>IScannerLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Color Mode</translation>
    </message>
    <message>
        <source>Stamp Mode</source>
        <translation>Stamp Mode</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>B&amp;W Mode</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Gray Mode</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Document Mode</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Book Mode</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Manual Mode</translation>
    </message>
    <message>
        <source>Certificate Mode</source>
        <translation>Certificate Mode</translation>
    </message>
    <message>
        <source>Original Mode</source>
        <translation>Original Mode</translation>
    </message>
</context>
<context>
    <name>IScannerPopupbar</name>
    <message>
        <source>Manual Scan</source>
        <translation>Manual Scan</translation>
    </message>
    <message>
        <source>Auto Scan</source>
        <translation>Auto Scan</translation>
    </message>
    <message>
        <source>Continuous Scan</source>
        <translation>Continuous Scan</translation>
    </message>
</context>
<context>
    <name>IScannerSettingFrame</name>
    <message>
        <source>Resolution Setting</source>
        <translation>Resolution Setting</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Book Mode</translation>
    </message>
    <message>
        <source>Delete blank pages</source>
        <translation>Delete blank pages</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Trim</translation>
    </message>
    <message>
        <source>Auto paging left and right</source>
        <translation>Auto paging left and right</translation>
    </message>
    <message>
        <source>Ancient books</source>
        <translation>Ancient books</translation>
    </message>
    <message>
        <source>Finger-cots</source>
        <translation>Finger-cots</translation>
    </message>
    <message>
        <source>Identification Mode</source>
        <translation>Identification Mode</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>Merge up and down</source>
        <translation>Merge up and down</translation>
    </message>
    <message>
        <source>Merge left and right</source>
        <translation>Merge left and right</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Document Mode</translation>
    </message>
    <message>
        <source>Auto preview</source>
        <translation>Auto preview</translation>
    </message>
    <message>
        <source>Hole filling</source>
        <translation>Hole filling</translation>
    </message>
    <message>
        <source>Correct text direction</source>
        <translation>Correct text direction</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Remove black borders</translation>
    </message>
</context>
<context>
    <name>ISelectPreviewWidget</name>
    <message>
        <source>Click anywhere with the mouse to exit the preview</source>
        <translation>Click anywhere with the mouse to exit the preview</translation>
    </message>
    <message>
        <source>Please manually box select the preview area</source>
        <translation>Please manually box select the preview area</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>Global Settings</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Storage</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Watermark</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Hotkey</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Software name:</source>
        <translation>Software name:</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>Software version:</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Software Update</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Firmware Upgrade</translation>
    </message>
    <message>
        <source>Language settings</source>
        <translation>Language settings</translation>
    </message>
    <message>
        <source>Scanning sound</source>
        <translation>Scanning sound</translation>
    </message>
    <message>
        <source>Not play</source>
        <translation>Not play</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Image editing backup settings</source>
        <translation>Image editing backup settings</translation>
    </message>
    <message>
        <source>Ask every time before editing</source>
        <translation>Ask every time before editing</translation>
    </message>
    <message>
        <source>Automatic backup by default</source>
        <translation>Automatic backup by default</translation>
    </message>
    <message>
        <source>No backup by default</source>
        <translation>No backup by default</translation>
    </message>
    <message>
        <source>Image format settings</source>
        <translation>Image format settings</translation>
    </message>
    <message>
        <source>Video format settings</source>
        <translation>Video format settings</translation>
    </message>
    <message>
        <source>MJPG Compression ratio</source>
        <translation>MJPG Compression ratio</translation>
    </message>
    <message>
        <source>Compression ratio:</source>
        <translation>Compression ratio:</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Value:</translation>
    </message>
    <message>
        <source>Restart the software, to activate the language setting.</source>
        <translation>Restart the software, to activate the language setting.</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>File storage path</source>
        <translation>File storage path</translation>
    </message>
    <message>
        <source>Images:</source>
        <translation>Images:</translation>
    </message>
    <message>
        <source>Videos:</source>
        <translation>Videos:</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>Document:</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Modify directory</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Open Directory</translation>
    </message>
    <message>
        <source>Automatically generate image folders with date</source>
        <translation>Automatically generate image folders with date</translation>
    </message>
    <message>
        <source>Naming rules</source>
        <translation>Naming rules</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <source>Number start</source>
        <translation>Number start</translation>
    </message>
    <message>
        <source>Number length</source>
        <translation>Number length</translation>
    </message>
    <message>
        <source>Number increment</source>
        <translation>Number increment</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Processing file, unable to modify image path!</source>
        <translation>Processing file, unable to modify image path!</translation>
    </message>
    <message>
        <source>The cached data will be all cleared. Are you sure to change the storage path?</source>
        <translation>The cached data will be all cleared. Are you sure to change the storage path?</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>Confirm modification?</translation>
    </message>
    <message>
        <source>Watermark content:</source>
        <translation>Watermark content:</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Please enter the text with watermark</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Watermark font:</source>
        <translation>Watermark font:</translation>
    </message>
    <message>
        <source>Watermark size:</source>
        <translation>Watermark size:</translation>
    </message>
    <message>
        <source>Watermark color:</source>
        <translation>Watermark color:</translation>
    </message>
    <message>
        <source>Watermark position:</source>
        <translation>Watermark position:</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centered</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparency:</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Checking...</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 is a file, not a folder</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>The pictures cannot be saved in %1: %2</translation>
    </message>
    <message>
        <source>the folder is not a full path</source>
        <translation>the folder is not a full path</translation>
    </message>
    <message>
        <source>Choose one folder; the name field holds several: %1</source>
        <translation>Choose one folder; the name field holds several: %1</translation>
    </message>
    <message>
        <source>No single folder was chosen.</source>
        <translation>No single folder was chosen.</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>The videos cannot be saved in %1: %2</source>
        <translation>The videos cannot be saved in %1: %2</translation>
    </message>
    <message>
        <source>The documents cannot be saved in %1: %2</source>
        <translation>The documents cannot be saved in %1: %2</translation>
    </message>
</context>
<context>
    <name>ISmallCamera</name>
    <message>
        <source>Merge photos</source>
        <translation>Merge photos</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>Switch camera</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Secondary camera not recognized</source>
        <translation>Secondary camera not recognized</translation>
    </message>
</context>
<context>
    <name>ISoftwareUpgrader</name>
    <message>
        <source>App ID or version is empty</source>
        <translation>App ID or version is empty</translation>
    </message>
    <message>
        <source>Network Error: %1</source>
        <translation>Network Error: %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>The update address must use HTTPS</translation>
    </message>
    <message>
        <source>Failed to parse version.json or app not found</source>
        <translation>Failed to parse version.json or app not found</translation>
    </message>
    <message>
        <source>Server file list is incomplete</source>
        <translation>Server file list is incomplete</translation>
    </message>
    <message>
        <source>Server file list is empty</source>
        <translation>Server file list is empty</translation>
    </message>
    <message>
        <source>Failed to download or save file: %1</source>
        <translation>Failed to download or save file: %1</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Host %1 not found</translation>
    </message>
    <message>
        <source>Failed to verify file: %1</source>
        <translation>Failed to verify file: %1</translation>
    </message>
    <message>
        <source>No data received for %1 s</source>
        <translation>No data received for %1 s</translation>
    </message>
</context>
<context>
    <name>ISpotlightWidget</name>
    <message>
        <source>Shape</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ISwitchButton</name>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
</context>
<context>
    <name>ITempWidget</name>
    <message>
        <source>Processing...</source>
        <translation>Processing...</translation>
    </message>
</context>
<context>
    <name>ITextElementToolBar</name>
    <message>
        <source>color</source>
        <translation>color</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>bold</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>italic</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>underline</translation>
    </message>
</context>
<context>
    <name>IThicknessFrame</name>
    <message>
        <source>1 thickness</source>
        <translation>1 thickness</translation>
    </message>
    <message>
        <source>3 thickness</source>
        <translation>3 thickness</translation>
    </message>
    <message>
        <source>5 thickness</source>
        <translation>5 thickness</translation>
    </message>
    <message>
        <source>7 thickness</source>
        <translation>7 thickness</translation>
    </message>
    <message>
        <source>10 thickness</source>
        <translation>10 thickness</translation>
    </message>
    <message>
        <source>20 thickness</source>
        <translation>20 thickness</translation>
    </message>
    <message>
        <source>30 thickness</source>
        <translation>30 thickness</translation>
    </message>
</context>
<context>
    <name>ITimelapseFrame</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Please select a delayed shooting timing time</source>
        <translation>Please select a delayed shooting timing time</translation>
    </message>
</context>
<context>
    <name>ITimerWidget</name>
    <message>
        <source>Recording...</source>
        <translation>Recording...</translation>
    </message>
    <message>
        <source>Screen recording failed to initialize, please check...</source>
        <translation>Screen recording failed to initialize, please check...</translation>
    </message>
    <message>
        <source>Frame(%1)</source>
        <translation>Frame(%1)</translation>
    </message>
    <message>
        <source>Timelapse...</source>
        <translation>Timelapse...</translation>
    </message>
    <message>
        <source>Thumbnail(%1)</source>
        <translation>Thumbnail(%1)</translation>
    </message>
    <message>
        <source>Continuous...</source>
        <translation>Continuous...</translation>
    </message>
    <message>
        <source>Auto Scan...</source>
        <translation>Auto Scan...</translation>
    </message>
    <message>
        <source>Screen recording is abnormal...</source>
        <translation>Screen recording is abnormal...</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Paused</translation>
    </message>
</context>
<context>
    <name>ITranslateWidget</name>
    <message>
        <source>Exit AI photo translation</source>
        <translation>Exit AI photo translation</translation>
    </message>
    <message>
        <source>AI Photo Translation Preview</source>
        <translation>AI Photo Translation Preview</translation>
    </message>
    <message>
        <source>Click snap button for AI picture translation</source>
        <translation>Click snap button for AI picture translation</translation>
    </message>
    <message>
        <source>Photo translation failed, please check if the network connection is normal</source>
        <translation>Photo translation failed, please check if the network connection is normal</translation>
    </message>
</context>
<context>
    <name>ITransparentFrame</name>
    <message>
        <source>Transparency:</source>
        <translation>Transparency:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>IUnifiedFormatWidget</name>
    <message>
        <source>A3-Horizontal</source>
        <translation>A3-Horizontal</translation>
    </message>
    <message>
        <source>A3-Vertical</source>
        <translation>A3-Vertical</translation>
    </message>
    <message>
        <source>A4-Horizontal</source>
        <translation>A4-Horizontal</translation>
    </message>
    <message>
        <source>A4-Vertical</source>
        <translation>A4-Vertical</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Customize</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>No Change</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Overspread</source>
        <translation>Overspread</translation>
    </message>
    <message>
        <source>Top Edges</source>
        <translation>Top Edges</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centered</translation>
    </message>
    <message>
        <source>Bottom Edges</source>
        <translation>Bottom Edges</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Align Left</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Align Right</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>Background Settings</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Content Position</source>
        <translation>Content Position</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Adjustment</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Unified size</translation>
    </message>
</context>
<context>
    <name>IUpdateConfirmFrame</name>
    <message>
        <source>Update Available</source>
        <translation>Update Available</translation>
    </message>
    <message>
        <source>New version %1 detected. Do you want to upgrade?</source>
        <translation>New version %1 detected. Do you want to upgrade?</translation>
    </message>
    <message>
        <source>Skip version</source>
        <translation>Skip version</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>IUsbBurnerWin</name>
    <message>
        <source>Failed to read firmware</source>
        <translation>Failed to read firmware</translation>
    </message>
    <message>
        <source>Can&apos;t find device</source>
        <translation>Can&apos;t find device</translation>
    </message>
    <message>
        <source>Burn already in progress</source>
        <translation>Burn already in progress</translation>
    </message>
    <message>
        <source>Failed to create upgrade thread</source>
        <translation>Failed to create upgrade thread</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Upgrade failed</translation>
    </message>
</context>
<context>
    <name>IViewImglist</name>
    <message>
        <source>Pdf composite</source>
        <translation>Pdf composite</translation>
    </message>
    <message>
        <source>Picture printing</source>
        <translation>Picture printing</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Open Directory</translation>
    </message>
    <message>
        <source>Please select an image file first!</source>
        <translation>Please select an image file first!</translation>
    </message>
    <message>
        <source>The picture could not be saved...</source>
        <translation>The picture could not be saved...</translation>
    </message>
</context>
<context>
    <name>IVisualizer</name>
    <message>
        <source>More settings</source>
        <translation>More settings</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Take Pictures</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>See more features</translation>
    </message>
    <message>
        <source>Timelapse</source>
        <translation>Timelapse</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Screen Recording</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>No device found, please verify the connection of the device...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Failed to open the device, please verify the device...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Failed to set the parameter of the device, please verify the device...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>Failed to open the preview of the device, please verify the device...</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>Successfully!</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>No image is generated after processing...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>PDF file saved successfully!</translation>
    </message>
    <message>
        <source>Stop timelapse</source>
        <translation>Stop timelapse</translation>
    </message>
    <message>
        <source>Pause timelapse</source>
        <translation>Pause timelapse</translation>
    </message>
    <message>
        <source>Resume timelapse</source>
        <translation>Resume timelapse</translation>
    </message>
    <message>
        <source>Current resolution: 1920*1080</source>
        <translation>Current resolution: 1920*1080</translation>
    </message>
    <message>
        <source>You have entered delayed photography mode</source>
        <translation>You have entered delayed photography mode</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Stop screen recording</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Pause screen recording</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Resume screen recording</translation>
    </message>
    <message>
        <source>You have entered screen recording mode</source>
        <translation>You have entered screen recording mode</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Stop continuous shooting</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Pause continuous shooting</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Resume continuous shooting</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>You are in continuous shooting mode</translation>
    </message>
</context>
<context>
    <name>IVisualizerLeftbar</name>
    <message>
        <source>Annotations</source>
        <translation>Annotations</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Auto focus</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Image calibration</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Secondary camera</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Auto edging</translation>
    </message>
    <message>
        <source>Select preview</source>
        <translation>Select preview</translation>
    </message>
    <message>
        <source>Reading Aid</source>
        <translation>Reading Aid</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>Spotlight</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Flip</translation>
    </message>
    <message>
        <source>Photo translation</source>
        <translation>Photo translation</translation>
    </message>
</context>
<context>
    <name>IVisualizerPopupbar</name>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Screen capture</source>
        <translation>Screen capture</translation>
    </message>
    <message>
        <source>Partial capture</source>
        <translation>Partial capture</translation>
    </message>
    <message>
        <source>Continuous capture</source>
        <translation>Continuous capture</translation>
    </message>
    <message>
        <source>Capture to clipboard</source>
        <translation>Capture to clipboard</translation>
    </message>
</context>
<context>
    <name>IWatermarkWidget</name>
    <message>
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Please enter the text with watermark</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centered</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Watermark</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Content:</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparency:</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>Image processing in progress. Exiting will discard unfinished images. Exit anyway?</source>
        <translation>Image processing in progress. Exiting will discard unfinished images. Exit anyway?</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>The pictures cannot be saved in %1: %2</translation>
    </message>
    <message>
        <source>The video cannot be saved in %1: %2</source>
        <translation>The video cannot be saved in %1: %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used now: %2. For this run %3 is used; the next start tries %1 again.</source>
        <translation>The folder %1 cannot be used now: %2. For this run %3 is used; the next start tries %1 again.</translation>
    </message>
</context>
<context>
    <name>OcrLanguages</name>
    <message>
        <source>Simplified Chinese;English</source>
        <translation>Simplified Chinese;English</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>Simplified Chinese</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Traditional Chinese;English</source>
        <translation>Traditional Chinese;English</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>Traditional Chinese</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>PageMetadata</name>
    <message>
        <source>its EXIF is left out: it is larger than a JPEG segment can hold</source>
        <translation>its EXIF is left out: it is larger than a JPEG segment can hold</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than a JPEG segment can hold</source>
        <translation>part of its EXIF is left out: all of it is larger than a JPEG segment can hold</translation>
    </message>
    <message>
        <source>its EXIF is left out: it cannot be read</source>
        <translation>its EXIF is left out: it cannot be read</translation>
    </message>
    <message>
        <source>its colour profile is left out: it cannot be read</source>
        <translation>its colour profile is left out: it cannot be read</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: it is damaged</source>
        <translation>part of its EXIF is left out: it is damaged</translation>
    </message>
    <message>
        <source>its EXIF is left out: it is larger than the 8 MB the program keeps</source>
        <translation>its EXIF is left out: it is larger than the 8 MB the program keeps</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than the 8 MB the program keeps</source>
        <translation>part of its EXIF is left out: all of it is larger than the 8 MB the program keeps</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds</source>
        <translation>part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds</translation>
    </message>
    <message>
        <source>its colour profile is left out: it is larger than the 16 MB the program keeps</source>
        <translation>its colour profile is left out: it is larger than the 16 MB the program keeps</translation>
    </message>
    <message>
        <source>its XMP is left out: the program does not keep XMP</source>
        <translation>its XMP is left out: the program does not keep XMP</translation>
    </message>
    <message>
        <source>its IPTC is left out: the program does not keep IPTC</source>
        <translation>its IPTC is left out: the program does not keep IPTC</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The file&apos;s name is not valid text on this system: rename the file to open it.</source>
        <translation>The file&apos;s name is not valid text on this system: rename the file to open it.</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete.</source>
        <translation>The picture is damaged or incomplete.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>The file cannot be opened.</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels.</source>
        <translation>The picture is too large to show: %1 x %2 pixels.</translation>
    </message>
    <message>
        <source>The file is not a picture this program can read.</source>
        <translation>The file is not a picture this program can read.</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>Cannot be read</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>its compression (%1) is not supported</source>
        <translation>its compression (%1) is not supported</translation>
    </message>
    <message>
        <source>its colour model (%1) is not supported</source>
        <translation>its colour model (%1) is not supported</translation>
    </message>
    <message>
        <source>samples of %1 bits in format %2 are not supported</source>
        <translation>samples of %1 bits in format %2 are not supported</translation>
    </message>
    <message>
        <source>%1 samples a pixel are too few for its colour model</source>
        <translation>%1 samples a pixel are too few for its colour model</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.</source>
        <translation>The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.</translation>
    </message>
    <message>
        <source>This TIFF&apos;s layout cannot be read: %1.</source>
        <translation>This TIFF&apos;s layout cannot be read: %1.</translation>
    </message>
    <message>
        <source>Reading the picture was stopped.</source>
        <translation>Reading the picture was stopped.</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) does not fit in the memory there is.</source>
        <translation>The picture (%1 x %2 pixels) does not fit in the memory there is.</translation>
    </message>
    <message>
        <source>a 12-bit JPEG</source>
        <translation>a 12-bit JPEG</translation>
    </message>
    <message>
        <source>a lossless JPEG</source>
        <translation>a lossless JPEG</translation>
    </message>
    <message>
        <source>The picture is %1, which is not supported.</source>
        <translation>The picture is %1, which is not supported.</translation>
    </message>
    <message>
        <source>a JPEG of %1 colour channels</source>
        <translation>a JPEG of %1 colour channels</translation>
    </message>
    <message>
        <source>a BMP whose colour masks are not 8 bits each</source>
        <translation>a BMP whose colour masks are not 8 bits each</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No space left on device</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Cannot allocate memory</translation>
    </message>
</context>
<context>
    <name>UnfinishedUpdate</name>
    <message>
        <source>An update is being applied; the program starts again when it is done.</source>
        <translation>An update is being applied; the program starts again when it is done.</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished or undone; the program starts as it is (see updater.log).</source>
        <translation>An interrupted update could not be finished or undone; the program starts as it is (see updater.log).</translation>
    </message>
    <message>
        <source>An interrupted update is finished first; the program starts again in a moment.</source>
        <translation>An interrupted update is finished first; the program starts again in a moment.</translation>
    </message>
    <message>
        <source>The Updater cannot be started (%1); the program starts on its files as they are.</source>
        <translation>The Updater cannot be started (%1); the program starts on its files as they are.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be written (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>The update was not applied: the program folder cannot be written (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be locked (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>The update was not applied: the program folder cannot be locked (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</translation>
    </message>
    <message>
        <source>The update was not applied: %1 is not the Updater&apos;s lock file; updates apply once it is removed. The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>The update was not applied: %1 is not the Updater&apos;s lock file; updates apply once it is removed. The program starts on its files as they are; the Updater&apos;s log is %2.</translation>
    </message>
</context>
</TS>
