<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>BatchReport</name>
    <message>
        <source>the file does not exist</source>
        <translation>il file non esiste</translation>
    </message>
    <message>
        <source>the file cannot be read as a picture</source>
        <translation>il file non può essere letto come immagine</translation>
    </message>
    <message>
        <source>its result could not be written: %1</source>
        <translation>non è stato possibile scriverne il risultato: %1</translation>
    </message>
    <message>
        <source>it could not be added to the document</source>
        <translation>non è stato possibile aggiungerla al documento</translation>
    </message>
    <message>
        <source>it could not be copied: %1</source>
        <translation>non è stato possibile copiarla: %1</translation>
    </message>
    <message>
        <source>its result could not replace it: %1</source>
        <translation>il suo risultato non ha potuto sostituirla: %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>il file è vuoto</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete</source>
        <translation>l&apos;immagine è danneggiata o incompleta</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed:</source>
        <translation>Impossibile elaborare %1 pagine su %2:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>e altre %1</translation>
    </message>
    <message>
        <source>the picture is too large: %1 pixels</source>
        <translation>l&apos;immagine è troppo grande: %1 pixel</translation>
    </message>
    <message>
        <source>the file&apos;s name is not valid text on this system</source>
        <translation>il nome del file non è un testo valido su questo sistema</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>impossibile aprire il file</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 è stato salvato.</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) is stored in blocks too large to read: %2 pixels</source>
        <translation>l&apos;immagine (%1 pixel) è memorizzata in blocchi troppo grandi da leggere: %2 pixel</translation>
    </message>
    <message>
        <source>this TIFF&apos;s layout cannot be read: %1</source>
        <translation>impossibile leggere la struttura di questo TIFF: %1</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages and is left as it is: this job changes single pages only</source>
        <translation>è un TIFF di %1 pagine e resta com&apos;è: questa operazione modifica solo pagine singole</translation>
    </message>
    <message>
        <source>the chain of its pages breaks off after page %1, so its later pages cannot be read, and it is left as it is: this job changes single pages only</source>
        <translation>la catena delle sue pagine si interrompe dopo la pagina %1, quindi le pagine successive non si possono leggere, e resta com&apos;è: questa operazione modifica solo pagine singole</translation>
    </message>
    <message>
        <source>its pages after page %1 cannot be read: the chain of its pages breaks off there</source>
        <translation>le sue pagine dopo la pagina %1 non si possono leggere: la catena delle sue pagine si interrompe lì</translation>
    </message>
    <message>
        <source>it is a TIFF of 2 pages: page 2 is left out, as only a file&apos;s first page is converted</source>
        <translation>è un TIFF di 2 pagine: la pagina 2 resta esclusa, perché si converte solo la prima pagina di un file</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file&apos;s first page is converted</source>
        <translation>è un TIFF di %1 pagine: le pagine da 2 a %1 restano escluse, perché si converte solo la prima pagina di un file</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1, pagina %2</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) does not fit in the memory there is</source>
        <translation>l&apos;immagine (%1 pixel) non entra nella memoria disponibile</translation>
    </message>
    <message>
        <source>it could not be processed: %1</source>
        <translation>non è stato possibile elaborarla: %1</translation>
    </message>
    <message>
        <source>The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).</source>
        <translation>L&apos;esportazione è stata interrotta: %1 è stato salvato solo con le pagine scritte prima dell&apos;interruzione (%2 di %3).</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed, nor could those past a break in a chain of pages:</source>
        <translation>Impossibile elaborare %1 pagine su %2, né quelle dopo un&apos;interruzione in una catena di pagine:</translation>
    </message>
    <message>
        <source>The pages past a break in a chain of pages could not be read:</source>
        <translation>Impossibile leggere le pagine dopo un&apos;interruzione in una catena di pagine:</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written without part of what their files held:</source>
        <translation>%1 pagine su %2 sono state scritte senza parte di ciò che contenevano i loro file:</translation>
    </message>
    <message>
        <source>text recognition could not read it</source>
        <translation>il riconoscimento del testo non è riuscito a leggerla</translation>
    </message>
    <message>
        <source>text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels</source>
        <translation>il riconoscimento del testo non può leggere un&apos;immagine con un lato di oltre %1 pixel: questa misura %2 pixel</translation>
    </message>
    <message>
        <source>the picture is %1, which is not supported</source>
        <translation>l&apos;immagine è %1, che non è supportato</translation>
    </message>
</context>
<context>
    <name>IAutoPreviewFrame</name>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Ripeti scansione</translation>
    </message>
</context>
<context>
    <name>IBackupFrame</name>
    <message>
        <source>File backup</source>
        <translation>Backup del file</translation>
    </message>
    <message>
        <source>Do I need to back up the original image before editing?</source>
        <translation>Eseguire il backup dell&apos;immagine originale prima della modifica?</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Esegui backup</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>Nessun backup</translation>
    </message>
    <message>
        <source>Default selection, don&apos;t ask next time</source>
        <translation>Scelta predefinita, non chiedere più</translation>
    </message>
    <message>
        <source>Backup Settings: Global Settings &gt; General &gt; Picture Editing Settings</source>
        <translation>Impostazioni di backup: Impostazioni globali &gt; Generale &gt; Modifica immagini</translation>
    </message>
</context>
<context>
    <name>IBarcodeFrame</name>
    <message>
        <source>Barcode recognition results</source>
        <translation>Risultati del riconoscimento dei codici a barre</translation>
    </message>
    <message>
        <source>No barcode</source>
        <translation>Nessun codice a barre</translation>
    </message>
    <message>
        <source>The barcode content has been saved to exce</source>
        <translation>Il contenuto dei codici a barre è stato salvato nel foglio di calcolo</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>Copia negli appunti</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Apri cartella</translation>
    </message>
</context>
<context>
    <name>IBatchFrame</name>
    <message>
        <source>Quit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Avanzamento</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>The watermark content cannot be empty.</source>
        <translation>Il testo della filigrana non può essere vuoto.</translation>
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
        <translation>La posizione di salvataggio non può coincidere con il file corrente!</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>Elaborazione dei file completata</translation>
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
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Sposta</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Matita</translation>
    </message>
    <message>
        <source>Flash pen</source>
        <translation>Evidenziatore</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomma</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Spessore</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Trasparenza</translation>
    </message>
</context>
<context>
    <name>ICameraControlsDialog</name>
    <message>
        <source>Exposure</source>
        <translation>Esposizione</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Messa a fuoco</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>Panoramica</translation>
    </message>
    <message>
        <source>Tilt</source>
        <translation>Inclinazione</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>Diaframma</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosità</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrasto</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tonalità</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidezza</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>White balance</source>
        <translation>Bilanciamento del bianco</translation>
    </message>
    <message>
        <source>Backlight compensation</source>
        <translation>Compensazione del controluce</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Guadagno</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Power line frequency</source>
        <translation>Frequenza di rete</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Disattivato</translation>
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
        <translation>Automatico</translation>
    </message>
    <message>
        <source>Camera controls</source>
        <translation>Controlli della fotocamera</translation>
    </message>
    <message>
        <source>This camera offers no controls.</source>
        <translation>Questa fotocamera non offre controlli.</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Ripristina predefiniti</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>The camera is not open.</source>
        <translation>La fotocamera non è aperta.</translation>
    </message>
</context>
<context>
    <name>ICameraElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Blocca</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
</context>
<context>
    <name>ICameraSettingFrame</name>
    <message>
        <source>Camera settings</source>
        <translation>Impostazioni della fotocamera</translation>
    </message>
    <message>
        <source>Focus:</source>
        <translation>Messa a fuoco:</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>Esposizione:</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Ripristina predefiniti</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Luminosità:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contrasto:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturazione:</translation>
    </message>
    <message>
        <source>Camera:</source>
        <translation>Fotocamera:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Risoluzione:</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>Ruota:</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>Capovolgi:</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Scala:</translation>
    </message>
    <message>
        <source>Left rotation</source>
        <translation>Ruota a sinistra</translation>
    </message>
    <message>
        <source>Right rotation</source>
        <translation>Ruota a destra</translation>
    </message>
    <message>
        <source>Y-axis mirror</source>
        <translation>Specchia in orizzontale</translation>
    </message>
    <message>
        <source>X-axis mirror</source>
        <translation>Specchia in verticale</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Photo Mode:</source>
        <translation>Modalità foto:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>B&amp;W</source>
        <translation>B/N</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grigio</translation>
    </message>
</context>
<context>
    <name>ICaptureFrame</name>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Seleziona</translation>
    </message>
</context>
<context>
    <name>ICaptureWidget</name>
    <message>
        <source>Leave blank</source>
        <translation>Lascia margine</translation>
    </message>
    <message>
        <source>Cut off</source>
        <translation>Taglia</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Ritaglio immagine</translation>
    </message>
    <message>
        <source>Set baseline:</source>
        <translation>Linea di riferimento:</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Alto</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Sinistra</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Destra</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Basso</translation>
    </message>
    <message>
        <source>Cutting method:</source>
        <translation>Metodo di taglio:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Nota:</translation>
    </message>
    <message>
        <source>This flag is used to crop all selected images</source>
        <translation>Questo segno serve a ritagliare tutte le immagini selezionate</translation>
    </message>
    <message>
        <source>This dotted line indicates that it is only used to crop the current image</source>
        <translation>Questa linea tratteggiata indica che serve solo a ritagliare l&apos;immagine corrente</translation>
    </message>
</context>
<context>
    <name>IColorDialog</name>
    <message>
        <source>Select color</source>
        <translation>Seleziona colore</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Seleziona</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>IColorFrame</name>
    <message>
        <source>Red</source>
        <translation>Rosso</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blu</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Giallo</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Ciano</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Nero</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Bianco</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Altro</translation>
    </message>
</context>
<context>
    <name>IColorPalette</name>
    <message>
        <source>Red</source>
        <translation>Rosso</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Giallo</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Ciano</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Nero</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Bianco</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Altro</translation>
    </message>
</context>
<context>
    <name>ICommonTextElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Blocca</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
</context>
<context>
    <name>ICompareWidget</name>
    <message>
        <source>Import File</source>
        <translation>Importa file</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraFrame</name>
    <message>
        <source>Continuous shooting</source>
        <translation>Scatto continuo</translation>
    </message>
    <message>
        <source>A total of continuous</source>
        <translation>Totale della raffica:</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>foto</translation>
    </message>
    <message>
        <source>Determine if a pdf file needs to be composited</source>
        <translation>Indicare se comporre un file PDF</translation>
    </message>
    <message>
        <source>Or just exit continuous mode!</source>
        <translation>Oppure uscire dalla modalità continua!</translation>
    </message>
    <message>
        <source>Composite PDF file and exit</source>
        <translation>Componi PDF ed esci</translation>
    </message>
    <message>
        <source>Exit continuous</source>
        <translation>Esci dallo scatto continuo</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraSettingFrame</name>
    <message>
        <source>Continuous settings</source>
        <translation>Impostazioni scatto continuo</translation>
    </message>
    <message>
        <source>Continuous Number:</source>
        <translation>Numero di scatti:</translation>
    </message>
    <message>
        <source>Time interval:</source>
        <translation>Intervallo:</translation>
    </message>
    <message>
        <source>Start continuous</source>
        <translation>Avvia scatto continuo</translation>
    </message>
    <message>
        <source>Please enter quantity and interval</source>
        <translation>Inserire numero e intervallo</translation>
    </message>
</context>
<context>
    <name>IConvertWidget</name>
    <message>
        <source>Original</source>
        <translation>Originale</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centrato</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Adattato</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Nessuna compressione</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Conversione formato</translation>
    </message>
    <message>
        <source>Select format</source>
        <translation>Seleziona formato</translation>
    </message>
    <message>
        <source>Export dimensions</source>
        <translation>Dimensioni di esportazione</translation>
    </message>
    <message>
        <source>Compression mode</source>
        <translation>Modalità di compressione</translation>
    </message>
</context>
<context>
    <name>IDCardFrame</name>
    <message>
        <source>ID card information read</source>
        <translation>Lettura della carta d&apos;identità</translation>
    </message>
    <message>
        <source>People&apos;s Republic of China resident identity card</source>
        <translation>Carta d&apos;identità di residente della Repubblica Popolare Cinese</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Fronte</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>Sesso:</translation>
    </message>
    <message>
        <source>Nation:</source>
        <translation>Etnia:</translation>
    </message>
    <message>
        <source>Birthday:</source>
        <translation>Data di nascita:</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Anno</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mese</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Giorno</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Indirizzo:</translation>
    </message>
    <message>
        <source>ID card number:</source>
        <translation>N. carta d&apos;identità:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retro</translation>
    </message>
    <message>
        <source>Agency:</source>
        <translation>Ente di rilascio:</translation>
    </message>
    <message>
        <source>Validity period:</source>
        <translation>Periodo di validità:</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Salva immagine</translation>
    </message>
    <message>
        <source>Export information</source>
        <translation>Esporta informazioni</translation>
    </message>
    <message>
        <source>Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period</source>
        <translation>Nome,Sesso,Etnia,Data di nascita,Indirizzo,N. carta d&apos;identità,Ente di rilascio,Periodo di validità</translation>
    </message>
    <message>
        <source>Export was successful</source>
        <translation>Esportazione riuscita</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>Esportazione non riuscita</translation>
    </message>
</context>
<context>
    <name>IDocScan</name>
    <message>
        <source>Single scan</source>
        <translation>Scansione singola</translation>
    </message>
    <message>
        <source>Timing scan</source>
        <translation>Scansione a tempo</translation>
    </message>
    <message>
        <source>Auto scan</source>
        <translation>Scansione automatica</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Nessun dispositivo trovato, verificarne il collegamento...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Funzione non supportata da questo dispositivo...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Riconoscimento del codice a barre non riuscito...</translation>
    </message>
</context>
<context>
    <name>IDocScanLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Modalità colore</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>B/N</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grigio</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Timbro</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Modalità di scansione</translation>
    </message>
    <message>
        <source>Single page mode</source>
        <translation>Modalità pagina singola</translation>
    </message>
    <message>
        <source>Auto hole filling</source>
        <translation>Riempimento automatico dei fori</translation>
    </message>
    <message>
        <source>Remove black border</source>
        <translation>Rimuovi bordo nero</translation>
    </message>
    <message>
        <source>Preview after scanning</source>
        <translation>Anteprima dopo la scansione</translation>
    </message>
    <message>
        <source>Book mode</source>
        <translation>Modalità libro</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Rifila bordi</translation>
    </message>
    <message>
        <source>Finger cots</source>
        <translation>Rimuovi dita</translation>
    </message>
    <message>
        <source>Ancient book</source>
        <translation>Libro antico</translation>
    </message>
    <message>
        <source>Remove blank page</source>
        <translation>Rimuovi pagine vuote</translation>
    </message>
    <message>
        <source>Card mode</source>
        <translation>Modalità tessera</translation>
    </message>
    <message>
        <source>Up and down</source>
        <translation>Sopra e sotto</translation>
    </message>
    <message>
        <source>Left and right</source>
        <translation>Sinistra e destra</translation>
    </message>
    <message>
        <source>Manual select mode</source>
        <translation>Modalità selezione manuale</translation>
    </message>
    <message>
        <source>Multi-target auto edging</source>
        <translation>Ritaglio automatico di più oggetti</translation>
    </message>
    <message>
        <source>Code scan mode</source>
        <translation>Modalità lettura codici</translation>
    </message>
    <message>
        <source>Original mode</source>
        <translation>Modalità originale</translation>
    </message>
    <message>
        <source>Camera Settings</source>
        <translation>Impostazioni fotocamera</translation>
    </message>
</context>
<context>
    <name>IDoccamera</name>
    <message>
        <source>More settings</source>
        <translation>Altre impostazioni</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Scatta foto</translation>
    </message>
    <message>
        <source>Continuous shooting</source>
        <translation>Scatto continuo</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Registrazione schermo</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Riprendi</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>Altre funzioni</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Documento d&apos;identità</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Ritratto</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Nessun dispositivo trovato, verificarne il collegamento...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Impossibile aprire il dispositivo, verificarlo...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Impossibile impostare i parametri del dispositivo, verificarlo...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device....</source>
        <translation>Impossibile aprire l&apos;anteprima del dispositivo, verificarlo...</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Interrompi scatto continuo</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Sospendi scatto continuo</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Riprendi scatto continuo</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Modalità scatto continuo attiva</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Interrompi registrazione schermo</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Sospendi registrazione schermo</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Riprendi registrazione schermo</translation>
    </message>
    <message>
        <source>You are in screen recording mode</source>
        <translation>Modalità registrazione schermo attiva</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>Nessuna immagine generata dopo l&apos;elaborazione...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Riconoscimento del codice a barre non riuscito...</translation>
    </message>
    <message>
        <source>ID card read failed...</source>
        <translation>Lettura della carta d&apos;identità non riuscita...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>File PDF salvato!</translation>
    </message>
</context>
<context>
    <name>IDoccameraItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Posizionare il documento d&apos;identità con il fronte verso l&apos;alto e continuare la scansione</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Posizionare il documento d&apos;identità con il retro verso l&apos;alto e continuare la scansione</translation>
    </message>
    <message>
        <source>Please put the ID card into the card reader slot</source>
        <translation>Inserire la carta d&apos;identità nel lettore</translation>
    </message>
    <message>
        <source>Please manually select the scanning area</source>
        <translation>Selezionare manualmente l&apos;area di scansione</translation>
    </message>
</context>
<context>
    <name>IDoccameraLeftbar</name>
    <message>
        <source>Original image</source>
        <translation>Immagine originale</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Ritaglio automatico</translation>
    </message>
    <message>
        <source>Multi‑target edging</source>
        <translation>Ritaglio di più oggetti</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>Modalità manuale</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Messa a fuoco automatica</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Correzione immagine</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Ruota</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Riduci</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Fotocamera secondaria</translation>
    </message>
</context>
<context>
    <name>IDoccameraList</name>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleziona tutto</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverti</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected file?</source>
        <translation>Eliminare il file selezionato?</translation>
    </message>
</context>
<context>
    <name>IDoccameraParameter</name>
    <message>
        <source>Brightness:</source>
        <translation>Luminosità:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contrasto:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturazione:</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Predefiniti</translation>
    </message>
</context>
<context>
    <name>IDoccameraPopupbar</name>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Timbro</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>Bianco e nero</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Scala di grigi</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Rimuovi bordi neri</translation>
    </message>
    <message>
        <source>Remove background color</source>
        <translation>Rimuovi colore di sfondo</translation>
    </message>
    <message>
        <source>Barcode&amp;QR code</source>
        <translation>Codice a barre e QR</translation>
    </message>
    <message>
        <source>ID card reader</source>
        <translation>Lettore carta d&apos;identità</translation>
    </message>
</context>
<context>
    <name>IDocument</name>
    <message>
        <source>Please select the list file on the left first</source>
        <translation>Selezionare prima un file nell&apos;elenco a sinistra</translation>
    </message>
    <message>
        <source>Files List</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Books List</source>
        <translation>Libri</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Aggiungi file</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Elimina file</translation>
    </message>
    <message>
        <source>Check All/Inverse</source>
        <translation>Seleziona tutto/inverti</translation>
    </message>
    <message>
        <source>Check Left All/Inverse</source>
        <translation>Seleziona tutte le sinistre/inverti</translation>
    </message>
    <message>
        <source>Check Right All/Inverse</source>
        <translation>Seleziona tutte le destre/inverti</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Importa file</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>Eliminare questo file?</translation>
    </message>
    <message>
        <source>%1 of %2 pictures could not be backed up to %3.</source>
        <translation>Non è stato possibile eseguire il backup di %1 immagini su %2 in %3.</translation>
    </message>
    <message>
        <source>The backup is successful. Open the backup directory?</source>
        <translation>Backup completato. Aprire la cartella di backup?</translation>
    </message>
    <message>
        <source>The backup is successful</source>
        <translation>Backup completato</translation>
    </message>
    <message>
        <source>Batch Print</source>
        <translation>Stampa in batch</translation>
    </message>
    <message>
        <source>No more pages can be inserted after this page.</source>
        <translation>Non è possibile inserire altre pagine dopo questa.</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>Il file %1 esiste già.</translation>
    </message>
    <message>
        <source>The file could not be replaced.</source>
        <translation>Impossibile sostituire il file.</translation>
    </message>
    <message>
        <source>These files could not be inserted: %1</source>
        <translation>Impossibile inserire questi file: %1</translation>
    </message>
    <message>
        <source>Nothing is printed: none of the pages can be read.</source>
        <translation>Non viene stampato nulla: nessuna pagina può essere letta.</translation>
    </message>
    <message>
        <source>Pages that cannot be read are left out of the print.</source>
        <translation>Le pagine che non possono essere lette sono escluse dalla stampa.</translation>
    </message>
    <message>
        <source>%1 - %2 pages</source>
        <translation>%1 - %2 pagine</translation>
    </message>
    <message>
        <source>Of a TIFF of several pages only the first page is printed:</source>
        <translation>Di un TIFF di più pagine viene stampata solo la prima pagina:</translation>
    </message>
</context>
<context>
    <name>IDocumentName</name>
    <message>
        <source>&quot;%1&quot; is only a suffix. Please enter a file name.</source>
        <translation>«%1» è solo un&apos;estensione. Inserire un nome di file.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder. Please enter a file name.</source>
        <translation>«%1» è una cartella. Inserire un nome di file.</translation>
    </message>
    <message>
        <source>The file %1 already exists. Replace it?</source>
        <translation>Il file %1 esiste già. Sostituirlo?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name. Please enter a file name.</source>
        <translation>«%1» non è un nome di file. Inserire un nome di file.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends with a dot or a space. Please enter the name without it.</source>
        <translation>«%1» termina con un punto o uno spazio. Inserire il nome senza di essi alla fine.</translation>
    </message>
    <message>
        <source>The file name is too long: this folder takes names of at most %1 bytes, and this one takes %2. Please enter a shorter name.</source>
        <translation>Il nome del file è troppo lungo: questa cartella accetta nomi di al massimo %1 byte, questo ne occupa %2. Inserire un nome più corto.</translation>
    </message>
    <message>
        <source>The name holds a line break or another control character. Please enter the name without it.</source>
        <translation>Il nome contiene un a capo o un altro carattere di controllo. Inserire il nome senza di esso.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Please choose a folder that exists.</source>
        <translation>La cartella %1 non esiste. Scegliere una cartella esistente.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a path, not a name: a file name cannot hold &quot;/&quot;. Please enter the name without it.</source>
        <translation>«%1» è un percorso, non un nome: un nome di file non può contenere «/». Inserire il nome senza di essa.</translation>
    </message>
</context>
<context>
    <name>IEditTitle</name>
    <message>
        <source>Website</source>
        <translation>Sito web</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Riduci a icona</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>File Processing</source>
        <translation>Elaborazione file</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Scanner per libri</translation>
    </message>
    <message>
        <source>Document Camera</source>
        <translation>Document camera</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Scanner a fotocamera</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Scanner</translation>
    </message>
    <message>
        <source>Screen recording mode</source>
        <translation>Modalità registrazione schermo</translation>
    </message>
    <message>
        <source>Continuous shooting mode</source>
        <translation>Modalità scatto continuo</translation>
    </message>
    <message>
        <source>Timelapse mode</source>
        <translation>Modalità time-lapse</translation>
    </message>
    <message>
        <source>Automatic scanning mode</source>
        <translation>Modalità scansione automatica</translation>
    </message>
</context>
<context>
    <name>IEraseFrame</name>
    <message>
        <source>Eraser:</source>
        <translation>Gomma:</translation>
    </message>
</context>
<context>
    <name>IFFmpegApi</name>
    <message>
        <source>Failed to open input stream device</source>
        <translation>Impossibile aprire il dispositivo di ingresso</translation>
    </message>
    <message>
        <source>Initialization output failed</source>
        <translation>Inizializzazione dell&apos;uscita non riuscita</translation>
    </message>
</context>
<context>
    <name>IFigureFrame</name>
    <message>
        <source>Straight line</source>
        <translation>Linea retta</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Cerchio</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Ovale</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangolo</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rettangolo</translation>
    </message>
    <message>
        <source>Arrow line</source>
        <translation>Freccia</translation>
    </message>
</context>
<context>
    <name>IFilterWidget</name>
    <message>
        <source>Color mode</source>
        <translation>Modalità colore</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Modalità colore</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>Modalità B/N</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Modalità scala di grigi</translation>
    </message>
    <message>
        <source>Stamp Seal Mode</source>
        <translation>Modalità timbro</translation>
    </message>
    <message>
        <source>Anti-counterfeiting</source>
        <translation>Anticontraffazione</translation>
    </message>
</context>
<context>
    <name>IFirmwareUpgrader</name>
    <message>
        <source>Idle</source>
        <translation>Inattivo</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Verifica in corso</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Download in corso</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Controllo in corso</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>Scrittura firmware</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>Riavvio</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completato</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annullato</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Sconosciuto</translation>
    </message>
    <message>
        <source>Device info is invalid, please call setDeviceInfo() first</source>
        <translation>Informazioni sul dispositivo non valide, chiamare prima setDeviceInfo()</translation>
    </message>
    <message>
        <source>Failed to download version.json: %1</source>
        <translation>Download di version.json non riuscito: %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>L&apos;indirizzo di aggiornamento deve usare HTTPS</translation>
    </message>
    <message>
        <source>Downloaded version.json is empty</source>
        <translation>Il file version.json scaricato è vuoto</translation>
    </message>
    <message>
        <source>HTTP error: %1</source>
        <translation>Errore HTTP: %1</translation>
    </message>
    <message>
        <source>JSON parsing failed: %1</source>
        <translation>Analisi JSON non riuscita: %1</translation>
    </message>
    <message>
        <source>version.json root is not an object</source>
        <translation>La radice di version.json non è un oggetto</translation>
    </message>
    <message>
        <source>version.json missing &apos;devices&apos; array</source>
        <translation>Manca l&apos;array &apos;devices&apos; in version.json</translation>
    </message>
    <message>
        <source>No matching device found: %1 VID=%2, PID=%3, HW=%4</source>
        <translation>Nessun dispositivo corrispondente: %1 VID=%2, PID=%3, HW=%4</translation>
    </message>
    <message>
        <source>Current state does not allow upgrade: %1</source>
        <translation>Lo stato attuale non consente l&apos;aggiornamento: %1</translation>
    </message>
    <message>
        <source>Cannot save file: %1</source>
        <translation>Impossibile salvare il file: %1</translation>
    </message>
    <message>
        <source>Failed to download firmware: %1</source>
        <translation>Download del firmware non riuscito: %1</translation>
    </message>
    <message>
        <source>Downloaded firmware file is empty</source>
        <translation>Il file del firmware scaricato è vuoto</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded.</source>
        <translation>Firmware non trovato sul server (HTTP 404). Verificare che sia stato caricato.</translation>
    </message>
    <message>
        <source>Access denied to firmware file (HTTP 403).</source>
        <translation>Accesso al file del firmware negato (HTTP 403).</translation>
    </message>
    <message>
        <source>Firmware download failed, HTTP: %1</source>
        <translation>Download del firmware non riuscito, HTTP: %1</translation>
    </message>
    <message>
        <source>Cannot open file for verification: %1</source>
        <translation>Impossibile aprire il file per la verifica: %1</translation>
    </message>
    <message>
        <source>MD5 calculation failed</source>
        <translation>Calcolo MD5 non riuscito</translation>
    </message>
    <message>
        <source>MD5 verification failed
Expected: %1
Actual: %2</source>
        <translation>Verifica MD5 non riuscita
Atteso: %1
Effettivo: %2</translation>
    </message>
    <message>
        <source>Firmware upgrade completed successfully!</source>
        <translation>Aggiornamento del firmware completato!</translation>
    </message>
    <message>
        <source>Failed to start burn</source>
        <translation>Impossibile avviare la scrittura del firmware</translation>
    </message>
    <message>
        <source>Unknown network error</source>
        <translation>Errore di rete sconosciuto</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404).</source>
        <translation>Firmware non trovato sul server (HTTP 404).</translation>
    </message>
    <message>
        <source>Download version.json timeout</source>
        <translation>Timeout nel download di version.json</translation>
    </message>
    <message>
        <source>Download firmware timeout</source>
        <translation>Timeout nel download del firmware</translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation>Timeout dell&apos;operazione</translation>
    </message>
    <message>
        <source>%1 (retried %2 times)</source>
        <translation>%1 (tentativi ripetuti: %2)</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Host %1 non trovato</translation>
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
        <translation>Esporta</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Conversione formato</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rinomina</translation>
    </message>
    <message>
        <source>Image compression</source>
        <translation>Compressione immagine</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Stampa</translation>
    </message>
    <message>
        <source>Image processing</source>
        <translation>Elaborazione immagine</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>Modalità colore</translation>
    </message>
    <message>
        <source>Color balance</source>
        <translation>Bilanciamento colore</translation>
    </message>
    <message>
        <source>Holes filling</source>
        <translation>Riempimento fori</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Filigrana</translation>
    </message>
    <message>
        <source>e-Signature</source>
        <translation>Firma elettronica</translation>
    </message>
    <message>
        <source>Size adjusment</source>
        <translation>Regolazione dimensioni</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Ritaglio immagine</translation>
    </message>
    <message>
        <source>Image rotate</source>
        <translation>Rotazione immagine</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Dimensione uniforme</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>Assistente IA</translation>
    </message>
</context>
<context>
    <name>IHotkeySetting</name>
    <message>
        <source>Please enter the new shortcut directly on the keyboard</source>
        <translation>Premere direttamente la nuova scorciatoia sulla tastiera</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Conferma</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Spazio</translation>
    </message>
</context>
<context>
    <name>IImageTansformThread</name>
    <message>
        <source>the page format has no size</source>
        <translation>il formato pagina non ha dimensioni</translation>
    </message>
    <message>
        <source>the naming rule is incomplete</source>
        <translation>la regola di denominazione è incompleta</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 esiste già</translation>
    </message>
    <message>
        <source>the PDF writer could not start</source>
        <translation>impossibile avviare la scrittura del PDF</translation>
    </message>
    <message>
        <source>none of its pages could be read</source>
        <translation>nessuna delle sue pagine è leggibile</translation>
    </message>
    <message>
        <source>the TIF writer failed</source>
        <translation>la scrittura del TIF non è riuscita</translation>
    </message>
    <message>
        <source>the OFD package could not be made</source>
        <translation>impossibile creare il pacchetto OFD</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>impossibile codificare l&apos;immagine</translation>
    </message>
    <message>
        <source>the file number cannot be stored in the settings file</source>
        <translation>impossibile salvare il numero del file nel file di configurazione</translation>
    </message>
    <message>
        <source>the PDF writer failed</source>
        <translation>la scrittura del PDF non è riuscita</translation>
    </message>
    <message>
        <source>there is not enough memory for it</source>
        <translation>la memoria non è sufficiente</translation>
    </message>
    <message>
        <source>a page with a side of 32767 pixels or more can only be turned by quarter turns</source>
        <translation>una pagina con un lato di 32767 pixel o più può essere ruotata solo di quarti di giro</translation>
    </message>
</context>
<context>
    <name>IImgListItem</name>
    <message>
        <source>Replacement Scan</source>
        <translation>Sostituisci con scansione</translation>
    </message>
    <message>
        <source>Scan Insertion</source>
        <translation>Inserisci scansione</translation>
    </message>
    <message>
        <source>File Replacement</source>
        <translation>Sostituisci con file</translation>
    </message>
    <message>
        <source>File Insertion</source>
        <translation>Inserisci file</translation>
    </message>
</context>
<context>
    <name>IJumpFrame</name>
    <message>
        <source>Scan type switch</source>
        <translation>Cambia tipo di scansione</translation>
    </message>
    <message>
        <source>Please select the scan type.</source>
        <translation>Selezionare il tipo di scansione.</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Scanner a fotocamera</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Scanner per libri</translation>
    </message>
</context>
<context>
    <name>IMagnifierFrame</name>
    <message>
        <source>Magnifier</source>
        <translation>Lente di ingrandimento</translation>
    </message>
</context>
<context>
    <name>IMsgBox</name>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
</context>
<context>
    <name>IOTA</name>
    <message>
        <source>No device detected, please check the USB connection.</source>
        <translation>Nessun dispositivo rilevato, verificare il collegamento USB.</translation>
    </message>
    <message>
        <source>Your device firmware is already up to date.</source>
        <translation>Il firmware del dispositivo è già aggiornato.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Sconosciuto</translation>
    </message>
    <message>
        <source>Device Name:      %1
Hardware Version: %2  -&gt;  %3
Firmware Version: %4  -&gt;  %5

Release Notes:
%6</source>
        <translation>Dispositivo:        %1
Versione hardware: %2  -&gt;  %3
Versione firmware: %4  -&gt;  %5

Note di rilascio:
%6</translation>
    </message>
    <message>
        <source>Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting.</source>
        <translation>Aggiornamento del firmware riuscito! Il dispositivo si sta riavviando; attendere un momento prima di ricollegarlo.</translation>
    </message>
    <message>
        <source>Your software is already up to date.</source>
        <translation>Il software è già aggiornato.</translation>
    </message>
    <message>
        <source>The update has been downloaded. The application will restart to apply the changes.</source>
        <translation>L&apos;aggiornamento è stato scaricato. L&apos;applicazione verrà riavviata per applicare le modifiche.</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Ricerca aggiornamenti in corso...</translation>
    </message>
</context>
<context>
    <name>IOcrEngine</name>
    <message>
        <source>Error while loading ABBYY FineReader Engine</source>
        <translation>Errore durante il caricamento di ABBYY FineReader Engine</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Errore sconosciuto</translation>
    </message>
    <message>
        <source>The file %1 could not be created (%2).</source>
        <translation>Impossibile creare il file %1 (%2).</translation>
    </message>
    <message>
        <source>The file %1 could not be written (%2).</source>
        <translation>Impossibile scrivere il file %1 (%2).</translation>
    </message>
    <message>
        <source>The recognition data for %1 is not installed.</source>
        <translation>I dati di riconoscimento per %1 non sono installati.</translation>
    </message>
    <message>
        <source>The recognition data folder %1 does not exist.</source>
        <translation>La cartella dei dati di riconoscimento %1 non esiste.</translation>
    </message>
    <message>
        <source>The picture %1 could not be read.</source>
        <translation>Impossibile leggere l&apos;immagine %1.</translation>
    </message>
</context>
<context>
    <name>IOcrFrame</name>
    <message>
        <source>Text recognition</source>
        <translation>Riconoscimento del testo</translation>
    </message>
    <message>
        <source>Currently selected language:</source>
        <translation>Lingua selezionata:</translation>
    </message>
    <message>
        <source>Please select language:</source>
        <translation>Selezionare la lingua:</translation>
    </message>
    <message>
        <source>Export file type:</source>
        <translation>Tipo di file:</translation>
    </message>
    <message>
        <source>Generate progress:</source>
        <translation>Avanzamento:</translation>
    </message>
    <message>
        <source>Start OCR</source>
        <translation>Avvia OCR</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>Selezionare prima una lingua!</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>Elaborazione dei file completata</translation>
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
        <translation>Lingua:</translation>
    </message>
    <message>
        <source>Export format:</source>
        <translation>Formato di esportazione:</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>Selezionare prima una lingua!</translation>
    </message>
</context>
<context>
    <name>IOnlineProgressFrame</name>
    <message>
        <source>Online Upgrade</source>
        <translation>Aggiornamento online</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Avanzamento</translation>
    </message>
    <message>
        <source>Firmware Online Upgrade</source>
        <translation>Aggiornamento online del firmware</translation>
    </message>
    <message>
        <source>Software Online Upgrade</source>
        <translation>Aggiornamento online del software</translation>
    </message>
    <message>
        <source>During the upgrade process, please do not power off, close the software, or unplug the device.</source>
        <translation>Durante l&apos;aggiornamento non spegnere, non chiudere il software e non scollegare il dispositivo.</translation>
    </message>
    <message>
        <source>During the update process, please do not power off or close the software.</source>
        <translation>Durante l&apos;aggiornamento non spegnere e non chiudere il software.</translation>
    </message>
    <message>
        <source>Firmware upgrade is in progress and cannot be canceled.</source>
        <translation>L&apos;aggiornamento del firmware è in corso e non può essere annullato.</translation>
    </message>
</context>
<context>
    <name>IOutputRows</name>
    <message>
        <source>File name:</source>
        <translation>Nome file:</translation>
    </message>
    <message>
        <source>Storage path:</source>
        <translation>Percorso di salvataggio:</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Cambia cartella</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>Confermare la modifica?</translation>
    </message>
</context>
<context>
    <name>IParameterWidget</name>
    <message>
        <source>Color balance</source>
        <translation>Bilanciamento colore</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Esposizione</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tonalità</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturazione</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrasto</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidezza</translation>
    </message>
</context>
<context>
    <name>IPdfFrame</name>
    <message>
        <source>PDF Generator</source>
        <translation>Generatore PDF</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>File PDF salvato!</translation>
    </message>
    <message>
        <source>The PDF file could not be saved!</source>
        <translation>Impossibile salvare il file PDF!</translation>
    </message>
    <message>
        <source>TIF Generator</source>
        <translation>Generatore TIF</translation>
    </message>
    <message>
        <source>TIF file saved successfully!</source>
        <translation>File TIF salvato!</translation>
    </message>
    <message>
        <source>The TIF file could not be saved!</source>
        <translation>Impossibile salvare il file TIF!</translation>
    </message>
    <message>
        <source>OFD Generator</source>
        <translation>Generatore OFD</translation>
    </message>
    <message>
        <source>OFD file saved successfully!</source>
        <translation>File OFD salvato!</translation>
    </message>
    <message>
        <source>The OFD file could not be saved!</source>
        <translation>Impossibile salvare il file OFD!</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Aggiungi immagine</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Sposta su</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Sposta giù</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>In cima</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>In fondo</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Cancella tutto</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>Inverti ordine</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>N.</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>File immagine</translation>
    </message>
    <message>
        <source>Export picture mode:</source>
        <translation>Esportazione immagini:</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>Dimensioni originali</translation>
    </message>
    <message>
        <source>Equivalently centered</source>
        <translation>Centrato in proporzione</translation>
    </message>
    <message>
        <source>Adaptive size</source>
        <translation>Dimensioni adattate</translation>
    </message>
    <message>
        <source>Compress mode:</source>
        <translation>Modalità di compressione:</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Nessuna compressione</translation>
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
        <translation>Avanzamento:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>Picture Preview</source>
        <translation>Anteprima immagine</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Importa file</translation>
    </message>
    <message>
        <source>Please add a picture first</source>
        <translation>Aggiungere prima un&apos;immagine</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 è stato salvato.</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 non è stato salvato.</translation>
    </message>
</context>
<context>
    <name>IPopupButton</name>
    <message>
        <source>Thumbnail</source>
        <translation>Miniature</translation>
    </message>
</context>
<context>
    <name>IRecordVideoFrame</name>
    <message>
        <source>Exit recording</source>
        <translation>Esci dalla registrazione</translation>
    </message>
    <message>
        <source>Complete screen recording</source>
        <translation>Completa registrazione schermo</translation>
    </message>
    <message>
        <source>Do you want to open the screen recording file directory?</source>
        <translation>Aprire la cartella delle registrazioni dello schermo?</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Apri cartella</translation>
    </message>
</context>
<context>
    <name>IRenameWidget</name>
    <message>
        <source>Rename</source>
        <translation>Rinomina</translation>
    </message>
    <message>
        <source>Naming rules:</source>
        <translation>Regola di denominazione:</translation>
    </message>
    <message>
        <source>Prefix+Number</source>
        <translation>Prefisso+numero</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>Prefisso:</translation>
    </message>
    <message>
        <source>No more than 5 characters, can be empty, cannot end with a number or space</source>
        <translation>Massimo 5 caratteri, può essere vuoto, non può terminare con un numero o uno spazio</translation>
    </message>
    <message>
        <source>Number length:</source>
        <translation>Lunghezza del numero:</translation>
    </message>
    <message>
        <source>Number start:</source>
        <translation>Numero iniziale:</translation>
    </message>
    <message>
        <source>Number increment:</source>
        <translation>Incremento:</translation>
    </message>
    <message>
        <source>File rename preview:</source>
        <translation>Anteprima ridenominazione:</translation>
    </message>
</context>
<context>
    <name>IReplacingFile</name>
    <message>
        <source>nothing was written</source>
        <translation>non è stato scritto nulla</translation>
    </message>
</context>
<context>
    <name>IRotateWidget</name>
    <message>
        <source>Image rotate</source>
        <translation>Rotazione immagine</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>Nessuna modifica</translation>
    </message>
    <message>
        <source>90º CW Rotation</source>
        <translation>Ruota di 90° in senso orario</translation>
    </message>
    <message>
        <source>90º CCW Rotation</source>
        <translation>Ruota di 90° in senso antiorario</translation>
    </message>
    <message>
        <source>180° Rotation</source>
        <translation>Ruota di 180°</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>Capovolgi in verticale</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>Capovolgi in orizzontale</translation>
    </message>
    <message>
        <source>Fine adjust</source>
        <translation>Regolazione fine</translation>
    </message>
</context>
<context>
    <name>IScanner</name>
    <message>
        <source>Take Pictures</source>
        <translation>Scatta foto</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Riprendi</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Impossibile aprire il dispositivo, verificarlo...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Impossibile impostare i parametri del dispositivo, verificarlo...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>Impossibile aprire l&apos;anteprima del dispositivo, verificarlo...</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Interrompi scatto continuo</translation>
    </message>
    <message>
        <source>Stop automatic scanning</source>
        <translation>Interrompi scansione automatica</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Sospendi scatto continuo</translation>
    </message>
    <message>
        <source>Pause automatic scanning</source>
        <translation>Sospendi scansione automatica</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Riprendi scatto continuo</translation>
    </message>
    <message>
        <source>Resume automatic scanning</source>
        <translation>Riprendi scansione automatica</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Modalità scatto continuo attiva</translation>
    </message>
    <message>
        <source>You have entered automatic scanning mode</source>
        <translation>Modalità scansione automatica attivata</translation>
    </message>
    <message>
        <source>The scan failed...</source>
        <translation>Scansione non riuscita...</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>Nessuna immagine generata dopo l&apos;elaborazione...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>File PDF salvato!</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>Impostazioni di scansione</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Modalità di scansione</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Nessun dispositivo trovato, verificarne il collegamento...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Funzione non supportata da questo dispositivo...</translation>
    </message>
    <message>
        <source>The scanner&apos;s lights and laser cannot be driven: this system shows no roll control for the camera. Install the rule with &quot;sudo make install-udev-rule&quot; (README, Cameras).</source>
        <translation>Impossibile comandare le luci e il laser dello scanner: questo sistema non mostra il controllo di rotazione della fotocamera. Installare la regola con &quot;sudo make install-udev-rule&quot; (README, Cameras).</translation>
    </message>
</context>
<context>
    <name>IScannerItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Posizionare il documento d&apos;identità con il fronte verso l&apos;alto e continuare la scansione</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Posizionare il documento d&apos;identità con il retro verso l&apos;alto e continuare la scansione</translation>
    </message>
    <message>
        <source>Documents within the area will be split</source>
        <translation>I documenti in quest&apos;area verranno separati</translation>
    </message>
    <message>
        <source>Please manually box the area</source>
        <translation>Delimitare l&apos;area manualmente</translation>
    </message>
</context>
<context>
    <name>IScannerLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Modalità colore</translation>
    </message>
    <message>
        <source>Stamp Mode</source>
        <translation>Modalità timbro</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>Modalità B/N</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Modalità scala di grigi</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Modalità documento</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Modalità libro</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Modalità manuale</translation>
    </message>
    <message>
        <source>Certificate Mode</source>
        <translation>Modalità documento d&apos;identità</translation>
    </message>
    <message>
        <source>Original Mode</source>
        <translation>Modalità originale</translation>
    </message>
</context>
<context>
    <name>IScannerPopupbar</name>
    <message>
        <source>Manual Scan</source>
        <translation>Scansione manuale</translation>
    </message>
    <message>
        <source>Auto Scan</source>
        <translation>Scansione automatica</translation>
    </message>
    <message>
        <source>Continuous Scan</source>
        <translation>Scansione continua</translation>
    </message>
</context>
<context>
    <name>IScannerSettingFrame</name>
    <message>
        <source>Resolution Setting</source>
        <translation>Impostazione risoluzione</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Modalità libro</translation>
    </message>
    <message>
        <source>Delete blank pages</source>
        <translation>Elimina pagine vuote</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Rifila bordi</translation>
    </message>
    <message>
        <source>Auto paging left and right</source>
        <translation>Divisione automatica sinistra/destra</translation>
    </message>
    <message>
        <source>Ancient books</source>
        <translation>Libri antichi</translation>
    </message>
    <message>
        <source>Finger-cots</source>
        <translation>Rimuovi dita</translation>
    </message>
    <message>
        <source>Identification Mode</source>
        <translation>Modalità documento d&apos;identità</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Separa</translation>
    </message>
    <message>
        <source>Merge up and down</source>
        <translation>Unisci sopra e sotto</translation>
    </message>
    <message>
        <source>Merge left and right</source>
        <translation>Unisci sinistra e destra</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Modalità documento</translation>
    </message>
    <message>
        <source>Auto preview</source>
        <translation>Anteprima automatica</translation>
    </message>
    <message>
        <source>Hole filling</source>
        <translation>Riempimento fori</translation>
    </message>
    <message>
        <source>Correct text direction</source>
        <translation>Correggi orientamento del testo</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Rimuovi bordi neri</translation>
    </message>
</context>
<context>
    <name>ISelectPreviewWidget</name>
    <message>
        <source>Click anywhere with the mouse to exit the preview</source>
        <translation>Fare clic in un punto qualsiasi per uscire dall&apos;anteprima</translation>
    </message>
    <message>
        <source>Please manually box select the preview area</source>
        <translation>Delimitare manualmente l&apos;area di anteprima</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>Impostazioni globali</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Archiviazione</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Filigrana</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Scorciatoie</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Software name:</source>
        <translation>Nome del software:</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>Versione del software:</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Aggiorna software</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Aggiorna firmware</translation>
    </message>
    <message>
        <source>Language settings</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Scanning sound</source>
        <translation>Suono di scansione</translation>
    </message>
    <message>
        <source>Not play</source>
        <translation>Non riprodurre</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Image editing backup settings</source>
        <translation>Backup durante la modifica delle immagini</translation>
    </message>
    <message>
        <source>Ask every time before editing</source>
        <translation>Chiedi prima di ogni modifica</translation>
    </message>
    <message>
        <source>Automatic backup by default</source>
        <translation>Backup automatico predefinito</translation>
    </message>
    <message>
        <source>No backup by default</source>
        <translation>Nessun backup predefinito</translation>
    </message>
    <message>
        <source>Image format settings</source>
        <translation>Formato immagini</translation>
    </message>
    <message>
        <source>Video format settings</source>
        <translation>Formato video</translation>
    </message>
    <message>
        <source>MJPG Compression ratio</source>
        <translation>Rapporto di compressione MJPG</translation>
    </message>
    <message>
        <source>Compression ratio:</source>
        <translation>Rapporto di compressione:</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Bassa</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Ottima</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Valore:</translation>
    </message>
    <message>
        <source>Restart the software, to activate the language setting.</source>
        <translation>Riavviare il software per applicare la lingua.</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scansione</translation>
    </message>
    <message>
        <source>File storage path</source>
        <translation>Percorso dei file</translation>
    </message>
    <message>
        <source>Images:</source>
        <translation>Immagini:</translation>
    </message>
    <message>
        <source>Videos:</source>
        <translation>Video:</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>Documenti:</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Cambia cartella</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Automatically generate image folders with date</source>
        <translation>Crea automaticamente cartelle di immagini per data</translation>
    </message>
    <message>
        <source>Naming rules</source>
        <translation>Regola di denominazione</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>Prefisso</translation>
    </message>
    <message>
        <source>Number start</source>
        <translation>Numero iniziale</translation>
    </message>
    <message>
        <source>Number length</source>
        <translation>Lunghezza del numero</translation>
    </message>
    <message>
        <source>Number increment</source>
        <translation>Incremento</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Processing file, unable to modify image path!</source>
        <translation>Elaborazione in corso, impossibile modificare il percorso delle immagini!</translation>
    </message>
    <message>
        <source>The cached data will be all cleared. Are you sure to change the storage path?</source>
        <translation>Tutti i dati nella cache verranno cancellati. Modificare il percorso di salvataggio?</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>Confermare la modifica?</translation>
    </message>
    <message>
        <source>Watermark content:</source>
        <translation>Testo della filigrana:</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Inserire il testo della filigrana</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Data e ora</translation>
    </message>
    <message>
        <source>Watermark font:</source>
        <translation>Carattere della filigrana:</translation>
    </message>
    <message>
        <source>Watermark size:</source>
        <translation>Dimensione della filigrana:</translation>
    </message>
    <message>
        <source>Watermark color:</source>
        <translation>Colore della filigrana:</translation>
    </message>
    <message>
        <source>Watermark position:</source>
        <translation>Posizione della filigrana:</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centrato</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>In basso a sinistra</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>In basso a destra</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>In alto a sinistra</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>In alto a destra</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Trasparenza:</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Verifica...</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 è un file, non una cartella</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>Impossibile salvare le immagini in %1: %2</translation>
    </message>
    <message>
        <source>the folder is not a full path</source>
        <translation>la cartella non è un percorso completo</translation>
    </message>
    <message>
        <source>Choose one folder; the name field holds several: %1</source>
        <translation>Scegliere una sola cartella; il campo del nome ne contiene diverse: %1</translation>
    </message>
    <message>
        <source>No single folder was chosen.</source>
        <translation>Non è stata scelta una sola cartella.</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 non è una cartella</translation>
    </message>
    <message>
        <source>The videos cannot be saved in %1: %2</source>
        <translation>I video non possono essere salvati in %1: %2</translation>
    </message>
    <message>
        <source>The documents cannot be saved in %1: %2</source>
        <translation>I documenti non possono essere salvati in %1: %2</translation>
    </message>
</context>
<context>
    <name>ISmallCamera</name>
    <message>
        <source>Merge photos</source>
        <translation>Unisci foto</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>Cambia fotocamera</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Secondary camera not recognized</source>
        <translation>Fotocamera secondaria non riconosciuta</translation>
    </message>
</context>
<context>
    <name>ISoftwareUpgrader</name>
    <message>
        <source>App ID or version is empty</source>
        <translation>L&apos;ID o la versione dell&apos;app è vuoto</translation>
    </message>
    <message>
        <source>Network Error: %1</source>
        <translation>Errore di rete: %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>L&apos;indirizzo di aggiornamento deve usare HTTPS</translation>
    </message>
    <message>
        <source>Failed to parse version.json or app not found</source>
        <translation>Impossibile analizzare version.json o app non trovata</translation>
    </message>
    <message>
        <source>Server file list is incomplete</source>
        <translation>L&apos;elenco dei file sul server è incompleto</translation>
    </message>
    <message>
        <source>Server file list is empty</source>
        <translation>L&apos;elenco dei file sul server è vuoto</translation>
    </message>
    <message>
        <source>Failed to download or save file: %1</source>
        <translation>Download o salvataggio del file non riuscito: %1</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Host %1 non trovato</translation>
    </message>
    <message>
        <source>Failed to verify file: %1</source>
        <translation>Verifica del file non riuscita: %1</translation>
    </message>
    <message>
        <source>No data received for %1 s</source>
        <translation>Nessun dato ricevuto per %1 s</translation>
    </message>
</context>
<context>
    <name>ISpotlightWidget</name>
    <message>
        <source>Shape</source>
        <translation>Forma</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>ISwitchButton</name>
    <message>
        <source>On</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>ITempWidget</name>
    <message>
        <source>Processing...</source>
        <translation>Elaborazione in corso...</translation>
    </message>
</context>
<context>
    <name>ITextElementToolBar</name>
    <message>
        <source>color</source>
        <translation>colore</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>grassetto</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>corsivo</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>sottolineato</translation>
    </message>
</context>
<context>
    <name>IThicknessFrame</name>
    <message>
        <source>1 thickness</source>
        <translation>Spessore 1</translation>
    </message>
    <message>
        <source>3 thickness</source>
        <translation>Spessore 3</translation>
    </message>
    <message>
        <source>5 thickness</source>
        <translation>Spessore 5</translation>
    </message>
    <message>
        <source>7 thickness</source>
        <translation>Spessore 7</translation>
    </message>
    <message>
        <source>10 thickness</source>
        <translation>Spessore 10</translation>
    </message>
    <message>
        <source>20 thickness</source>
        <translation>Spessore 20</translation>
    </message>
    <message>
        <source>30 thickness</source>
        <translation>Spessore 30</translation>
    </message>
</context>
<context>
    <name>ITimelapseFrame</name>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Please select a delayed shooting timing time</source>
        <translation>Selezionare l&apos;intervallo del time-lapse</translation>
    </message>
</context>
<context>
    <name>ITimerWidget</name>
    <message>
        <source>Recording...</source>
        <translation>Registrazione...</translation>
    </message>
    <message>
        <source>Screen recording failed to initialize, please check...</source>
        <translation>Impossibile avviare la registrazione dello schermo, verificare...</translation>
    </message>
    <message>
        <source>Frame(%1)</source>
        <translation>Fotogrammi (%1)</translation>
    </message>
    <message>
        <source>Timelapse...</source>
        <translation>Time-lapse...</translation>
    </message>
    <message>
        <source>Thumbnail(%1)</source>
        <translation>Foto (%1)</translation>
    </message>
    <message>
        <source>Continuous...</source>
        <translation>Scatto continuo...</translation>
    </message>
    <message>
        <source>Auto Scan...</source>
        <translation>Scansione automatica...</translation>
    </message>
    <message>
        <source>Screen recording is abnormal...</source>
        <translation>Anomalia nella registrazione dello schermo...</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>In pausa</translation>
    </message>
</context>
<context>
    <name>ITranslateWidget</name>
    <message>
        <source>Exit AI photo translation</source>
        <translation>Esci dalla traduzione foto IA</translation>
    </message>
    <message>
        <source>AI Photo Translation Preview</source>
        <translation>Anteprima traduzione foto IA</translation>
    </message>
    <message>
        <source>Click snap button for AI picture translation</source>
        <translation>Fare clic sul pulsante di scatto per tradurre l&apos;immagine con l&apos;IA</translation>
    </message>
    <message>
        <source>Photo translation failed, please check if the network connection is normal</source>
        <translation>Traduzione della foto non riuscita, verificare la connessione di rete</translation>
    </message>
</context>
<context>
    <name>ITransparentFrame</name>
    <message>
        <source>Transparency:</source>
        <translation>Trasparenza:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
</context>
<context>
    <name>IUnifiedFormatWidget</name>
    <message>
        <source>A3-Horizontal</source>
        <translation>A3 orizzontale</translation>
    </message>
    <message>
        <source>A3-Vertical</source>
        <translation>A3 verticale</translation>
    </message>
    <message>
        <source>A4-Horizontal</source>
        <translation>A4 orizzontale</translation>
    </message>
    <message>
        <source>A4-Vertical</source>
        <translation>A4 verticale</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Personalizzato</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>Nessuna modifica</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Ingrandisci</translation>
    </message>
    <message>
        <source>Overspread</source>
        <translation>Riempi</translation>
    </message>
    <message>
        <source>Top Edges</source>
        <translation>Allinea in alto</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centrato</translation>
    </message>
    <message>
        <source>Bottom Edges</source>
        <translation>Allinea in basso</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Allinea a sinistra</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Allinea a destra</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>Sfondo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Dimensioni</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Colore</translation>
    </message>
    <message>
        <source>Content Position</source>
        <translation>Posizione del contenuto</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Verticale</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Orizzontale</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Adattamento</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Dimensione uniforme</translation>
    </message>
</context>
<context>
    <name>IUpdateConfirmFrame</name>
    <message>
        <source>Update Available</source>
        <translation>Aggiornamento disponibile</translation>
    </message>
    <message>
        <source>New version %1 detected. Do you want to upgrade?</source>
        <translation>Rilevata la nuova versione %1. Aggiornare?</translation>
    </message>
    <message>
        <source>Skip version</source>
        <translation>Salta versione</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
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
        <translation>Impossibile leggere il firmware</translation>
    </message>
    <message>
        <source>Can&apos;t find device</source>
        <translation>Dispositivo non trovato</translation>
    </message>
    <message>
        <source>Burn already in progress</source>
        <translation>Scrittura del firmware già in corso</translation>
    </message>
    <message>
        <source>Failed to create upgrade thread</source>
        <translation>Impossibile creare il thread di aggiornamento</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Aggiornamento non riuscito</translation>
    </message>
</context>
<context>
    <name>IViewImglist</name>
    <message>
        <source>Pdf composite</source>
        <translation>Componi PDF</translation>
    </message>
    <message>
        <source>Picture printing</source>
        <translation>Stampa immagini</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Apri cartella</translation>
    </message>
    <message>
        <source>Please select an image file first!</source>
        <translation>Selezionare prima un file immagine!</translation>
    </message>
    <message>
        <source>The picture could not be saved...</source>
        <translation>Impossibile salvare l&apos;immagine...</translation>
    </message>
</context>
<context>
    <name>IVisualizer</name>
    <message>
        <source>More settings</source>
        <translation>Altre impostazioni</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Scatta foto</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>Altre funzioni</translation>
    </message>
    <message>
        <source>Timelapse</source>
        <translation>Time-lapse</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Registrazione schermo</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Riprendi</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Nessun dispositivo trovato, verificarne il collegamento...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Impossibile aprire il dispositivo, verificarlo...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Impossibile impostare i parametri del dispositivo, verificarlo...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>Impossibile aprire l&apos;anteprima del dispositivo, verificarlo...</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>Riuscito!</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>Nessuna immagine generata dopo l&apos;elaborazione...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>File PDF salvato!</translation>
    </message>
    <message>
        <source>Stop timelapse</source>
        <translation>Interrompi time-lapse</translation>
    </message>
    <message>
        <source>Pause timelapse</source>
        <translation>Sospendi time-lapse</translation>
    </message>
    <message>
        <source>Resume timelapse</source>
        <translation>Riprendi time-lapse</translation>
    </message>
    <message>
        <source>Current resolution: 1920*1080</source>
        <translation>Risoluzione attuale: 1920*1080</translation>
    </message>
    <message>
        <source>You have entered delayed photography mode</source>
        <translation>Modalità time-lapse attivata</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Interrompi registrazione schermo</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Sospendi registrazione schermo</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Riprendi registrazione schermo</translation>
    </message>
    <message>
        <source>You have entered screen recording mode</source>
        <translation>Modalità registrazione schermo attivata</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Interrompi scatto continuo</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Sospendi scatto continuo</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Riprendi scatto continuo</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Modalità scatto continuo attiva</translation>
    </message>
</context>
<context>
    <name>IVisualizerLeftbar</name>
    <message>
        <source>Annotations</source>
        <translation>Annotazioni</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Messa a fuoco automatica</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Correzione immagine</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Fotocamera secondaria</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Confronto</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Blocca immagine</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Ritaglio automatico</translation>
    </message>
    <message>
        <source>Select preview</source>
        <translation>Anteprima area</translation>
    </message>
    <message>
        <source>Reading Aid</source>
        <translation>Aiuto alla lettura</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>Riflettore</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>Lente di ingrandimento</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Ruota</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Capovolgi</translation>
    </message>
    <message>
        <source>Photo translation</source>
        <translation>Traduzione foto</translation>
    </message>
</context>
<context>
    <name>IVisualizerPopupbar</name>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Screen capture</source>
        <translation>Cattura schermo</translation>
    </message>
    <message>
        <source>Partial capture</source>
        <translation>Cattura parziale</translation>
    </message>
    <message>
        <source>Continuous capture</source>
        <translation>Cattura continua</translation>
    </message>
    <message>
        <source>Capture to clipboard</source>
        <translation>Cattura negli appunti</translation>
    </message>
</context>
<context>
    <name>IWatermarkWidget</name>
    <message>
        <source>Time</source>
        <translation>Data e ora</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Inserire il testo della filigrana</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centrato</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>In basso a sinistra</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>In basso a destra</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>In alto a sinistra</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>In alto a destra</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Filigrana</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Testo:</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Carattere:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Dimensione:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Colore:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Posizione:</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Trasparenza:</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>Image processing in progress. Exiting will discard unfinished images. Exit anyway?</source>
        <translation>Elaborazione immagini in corso. Uscendo, le immagini non completate andranno perse. Uscire comunque?</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>Impossibile salvare le immagini in %1: %2</translation>
    </message>
    <message>
        <source>The video cannot be saved in %1: %2</source>
        <translation>Impossibile salvare il video in %1: %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used now: %2. For this run %3 is used; the next start tries %1 again.</source>
        <translation>La cartella %1 non può essere usata ora: %2. Per questa sessione si usa %3; al prossimo avvio si riprova %1.</translation>
    </message>
</context>
<context>
    <name>OcrLanguages</name>
    <message>
        <source>Simplified Chinese;English</source>
        <translation>Cinese semplificato;inglese</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>Cinese semplificato</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglese</translation>
    </message>
    <message>
        <source>Traditional Chinese;English</source>
        <translation>Cinese tradizionale;inglese</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>Cinese tradizionale</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Altro</translation>
    </message>
</context>
<context>
    <name>PageMetadata</name>
    <message>
        <source>its EXIF is left out: it is larger than a JPEG segment can hold</source>
        <translation>il suo EXIF è omesso: è più grande di quanto possa contenere un segmento JPEG</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than a JPEG segment can hold</source>
        <translation>parte del suo EXIF è omessa: per intero è più grande di quanto possa contenere un segmento JPEG</translation>
    </message>
    <message>
        <source>its EXIF is left out: it cannot be read</source>
        <translation>il suo EXIF è omesso: non può essere letto</translation>
    </message>
    <message>
        <source>its colour profile is left out: it cannot be read</source>
        <translation>il suo profilo colore è omesso: non può essere letto</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: it is damaged</source>
        <translation>parte del suo EXIF è omessa: è danneggiato</translation>
    </message>
    <message>
        <source>its EXIF is left out: it is larger than the 8 MB the program keeps</source>
        <translation>il suo EXIF è omesso: è più grande degli 8 MB che il programma conserva</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than the 8 MB the program keeps</source>
        <translation>parte del suo EXIF è omessa: per intero è più grande degli 8 MB che il programma conserva</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds</source>
        <translation>parte del suo EXIF è omessa: campi di interi di 8 byte, che solo un BigTIFF può contenere</translation>
    </message>
    <message>
        <source>its colour profile is left out: it is larger than the 16 MB the program keeps</source>
        <translation>il suo profilo colore è omesso: è più grande dei 16 MB che il programma conserva</translation>
    </message>
    <message>
        <source>its XMP is left out: the program does not keep XMP</source>
        <translation>il suo XMP è omesso: il programma non conserva XMP</translation>
    </message>
    <message>
        <source>its IPTC is left out: the program does not keep IPTC</source>
        <translation>il suo IPTC è omesso: il programma non conserva IPTC</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The file&apos;s name is not valid text on this system: rename the file to open it.</source>
        <translation>Il nome del file non è un testo valido su questo sistema: rinominare il file per aprirlo.</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete.</source>
        <translation>L&apos;immagine è danneggiata o incompleta.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Il file è vuoto.</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>Impossibile aprire il file.</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels.</source>
        <translation>L&apos;immagine è troppo grande da mostrare: %1 x %2 pixel.</translation>
    </message>
    <message>
        <source>The file is not a picture this program can read.</source>
        <translation>Il file non è un&apos;immagine che questo programma può leggere.</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>Impossibile leggere</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Il file non esiste.</translation>
    </message>
    <message>
        <source>its compression (%1) is not supported</source>
        <translation>la sua compressione (%1) non è supportata</translation>
    </message>
    <message>
        <source>its colour model (%1) is not supported</source>
        <translation>il suo modello di colore (%1) non è supportato</translation>
    </message>
    <message>
        <source>samples of %1 bits in format %2 are not supported</source>
        <translation>i campioni di %1 bit nel formato %2 non sono supportati</translation>
    </message>
    <message>
        <source>%1 samples a pixel are too few for its colour model</source>
        <translation>%1 campioni per pixel sono troppo pochi per il suo modello di colore</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.</source>
        <translation>L&apos;immagine (%1 x %2 pixel) è memorizzata in blocchi troppo grandi da leggere: %3 x %4 pixel.</translation>
    </message>
    <message>
        <source>This TIFF&apos;s layout cannot be read: %1.</source>
        <translation>Impossibile leggere la struttura di questo TIFF: %1.</translation>
    </message>
    <message>
        <source>Reading the picture was stopped.</source>
        <translation>La lettura dell&apos;immagine è stata interrotta.</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) does not fit in the memory there is.</source>
        <translation>L&apos;immagine (%1 x %2 pixel) non entra nella memoria disponibile.</translation>
    </message>
    <message>
        <source>a 12-bit JPEG</source>
        <translation>un JPEG a 12 bit</translation>
    </message>
    <message>
        <source>a lossless JPEG</source>
        <translation>un JPEG senza perdita</translation>
    </message>
    <message>
        <source>The picture is %1, which is not supported.</source>
        <translation>L&apos;immagine è %1, che non è supportato.</translation>
    </message>
    <message>
        <source>a JPEG of %1 colour channels</source>
        <translation>un JPEG a %1 canali di colore</translation>
    </message>
    <message>
        <source>a BMP whose colour masks are not 8 bits each</source>
        <translation>un BMP le cui maschere di colore non sono di 8 bit ciascuna</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No space left on device</source>
        <translation>Spazio esaurito sul dispositivo</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Quota del disco superata</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>File troppo grande</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permesso negato</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Operazione non permessa</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>File system di sola lettura</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>File o directory non esistente</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>Non è una directory</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>È una directory</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nome del file troppo lungo</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Errore di input/output</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Risorsa temporaneamente non disponibile</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Impossibile allocare memoria</translation>
    </message>
</context>
<context>
    <name>UnfinishedUpdate</name>
    <message>
        <source>An update is being applied; the program starts again when it is done.</source>
        <translation>È in corso l&apos;applicazione di un aggiornamento; il programma si riavvierà al termine.</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished or undone; the program starts as it is (see updater.log).</source>
        <translation>Non è stato possibile completare né annullare un aggiornamento interrotto; il programma si avvia così com&apos;è (vedere updater.log).</translation>
    </message>
    <message>
        <source>An interrupted update is finished first; the program starts again in a moment.</source>
        <translation>Prima viene completato un aggiornamento interrotto; il programma si riavvierà tra poco.</translation>
    </message>
    <message>
        <source>The Updater cannot be started (%1); the program starts on its files as they are.</source>
        <translation>Impossibile avviare il programma di aggiornamento (%1); il programma si avvia con i suoi file così come sono.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be written (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>L&apos;aggiornamento non è stato applicato: impossibile scrivere nella cartella del programma (%1). Il programma si avvia con i suoi file così come sono; il registro del programma di aggiornamento è %2.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be locked (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>L&apos;aggiornamento non è stato applicato: impossibile bloccare la cartella del programma (%1). Il programma si avvia con i suoi file così come sono; il registro del programma di aggiornamento è %2.</translation>
    </message>
    <message>
        <source>The update was not applied: %1 is not the Updater&apos;s lock file; updates apply once it is removed. The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>L&apos;aggiornamento non è stato applicato: %1 non è il file di blocco del programma di aggiornamento; gli aggiornamenti verranno applicati dopo averlo rimosso. Il programma si avvia con i suoi file così come sono; il registro del programma di aggiornamento è %2.</translation>
    </message>
</context>
</TS>
