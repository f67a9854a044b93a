<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>BatchReport</name>
    <message>
        <source>the file does not exist</source>
        <translation>el archivo no existe</translation>
    </message>
    <message>
        <source>the file cannot be read as a picture</source>
        <translation>el archivo no se puede leer como imagen</translation>
    </message>
    <message>
        <source>its result could not be written: %1</source>
        <translation>no se pudo escribir su resultado: %1</translation>
    </message>
    <message>
        <source>it could not be added to the document</source>
        <translation>no se pudo añadir al documento</translation>
    </message>
    <message>
        <source>it could not be copied: %1</source>
        <translation>no se pudo copiar: %1</translation>
    </message>
    <message>
        <source>its result could not replace it: %1</source>
        <translation>su resultado no pudo reemplazarla: %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>el archivo está vacío</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete</source>
        <translation>la imagen está dañada o incompleta</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed:</source>
        <translation>%1 de %2 páginas no se pudieron procesar:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>y %1 más</translation>
    </message>
    <message>
        <source>the picture is too large: %1 pixels</source>
        <translation>la imagen es demasiado grande: %1 píxeles</translation>
    </message>
    <message>
        <source>the file&apos;s name is not valid text on this system</source>
        <translation>el nombre del archivo no es un texto válido en este sistema</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>no se puede abrir el archivo</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 se ha guardado.</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) is stored in blocks too large to read: %2 pixels</source>
        <translation>la imagen (%1 píxeles) está guardada en bloques demasiado grandes para leerlos: %2 píxeles</translation>
    </message>
    <message>
        <source>this TIFF&apos;s layout cannot be read: %1</source>
        <translation>no se puede leer la estructura de este TIFF: %1</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages and is left as it is: this job changes single pages only</source>
        <translation>es un TIFF de %1 páginas y se deja como está: este trabajo solo cambia páginas sueltas</translation>
    </message>
    <message>
        <source>the chain of its pages breaks off after page %1, so its later pages cannot be read, and it is left as it is: this job changes single pages only</source>
        <translation>la cadena de sus páginas se corta tras la página %1, así que sus páginas siguientes no se pueden leer, y se deja como está: este trabajo solo cambia páginas sueltas</translation>
    </message>
    <message>
        <source>its pages after page %1 cannot be read: the chain of its pages breaks off there</source>
        <translation>sus páginas tras la página %1 no se pueden leer: la cadena de sus páginas se corta ahí</translation>
    </message>
    <message>
        <source>it is a TIFF of 2 pages: page 2 is left out, as only a file&apos;s first page is converted</source>
        <translation>es un TIFF de 2 páginas: la página 2 queda fuera, ya que solo se convierte la primera página de cada archivo</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file&apos;s first page is converted</source>
        <translation>es un TIFF de %1 páginas: las páginas 2 a %1 quedan fuera, ya que solo se convierte la primera página de cada archivo</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1, página %2</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) does not fit in the memory there is</source>
        <translation>la imagen (%1 píxeles) no cabe en la memoria disponible</translation>
    </message>
    <message>
        <source>it could not be processed: %1</source>
        <translation>no se pudo procesar: %1</translation>
    </message>
    <message>
        <source>The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).</source>
        <translation>La exportación se detuvo: %1 se guardó solo con las páginas escritas antes de la detención (%2 de %3).</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed, nor could those past a break in a chain of pages:</source>
        <translation>%1 de %2 páginas no se pudieron procesar, ni tampoco las que siguen a una interrupción en una cadena de páginas:</translation>
    </message>
    <message>
        <source>The pages past a break in a chain of pages could not be read:</source>
        <translation>No se pudieron leer las páginas que siguen a una interrupción en una cadena de páginas:</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written without part of what their files held:</source>
        <translation>%1 de %2 páginas se escribieron sin parte de lo que contenían sus archivos:</translation>
    </message>
    <message>
        <source>text recognition could not read it</source>
        <translation>el reconocimiento de texto no pudo leerla</translation>
    </message>
    <message>
        <source>text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels</source>
        <translation>el reconocimiento de texto no puede leer una imagen con un lado de más de %1 píxeles: esta mide %2 píxeles</translation>
    </message>
    <message>
        <source>the picture is %1, which is not supported</source>
        <translation>la imagen es %1, que no es compatible</translation>
    </message>
</context>
<context>
    <name>IAutoPreviewFrame</name>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Volver a escanear</translation>
    </message>
</context>
<context>
    <name>IBackupFrame</name>
    <message>
        <source>File backup</source>
        <translation>Copia de seguridad del archivo</translation>
    </message>
    <message>
        <source>Do I need to back up the original image before editing?</source>
        <translation>¿Desea hacer una copia de seguridad de la imagen original antes de editarla?</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Hacer copia</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>Sin copia</translation>
    </message>
    <message>
        <source>Default selection, don&apos;t ask next time</source>
        <translation>Selección predeterminada, no volver a preguntar</translation>
    </message>
    <message>
        <source>Backup Settings: Global Settings &gt; General &gt; Picture Editing Settings</source>
        <translation>Ajuste de copia de seguridad: Configuración global &gt; General &gt; Edición de imágenes</translation>
    </message>
</context>
<context>
    <name>IBarcodeFrame</name>
    <message>
        <source>Barcode recognition results</source>
        <translation>Resultados del reconocimiento de códigos de barras</translation>
    </message>
    <message>
        <source>No barcode</source>
        <translation>Ningún código de barras</translation>
    </message>
    <message>
        <source>The barcode content has been saved to exce</source>
        <translation>El contenido de los códigos de barras se ha guardado en la hoja de cálculo</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>Copiar al portapapeles</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Abrir carpeta</translation>
    </message>
</context>
<context>
    <name>IBatchFrame</name>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>The watermark content cannot be empty.</source>
        <translation>El texto de la marca de agua no puede estar vacío.</translation>
    </message>
    <message>
        <source>File *.pdf</source>
        <translation>Archivo *.pdf</translation>
    </message>
    <message>
        <source>File *.tif</source>
        <translation>Archivo *.tif</translation>
    </message>
    <message>
        <source>The storage location is not allowed to be the same as the current file!</source>
        <translation>¡La ubicación de almacenamiento no puede ser la misma que la del archivo actual!</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>Procesamiento de archivos finalizado</translation>
    </message>
    <message>
        <source>File *.%1</source>
        <translation>Archivo *.%1</translation>
    </message>
</context>
<context>
    <name>IBoardToolBar</name>
    <message>
        <source>Back</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Mover</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Lápiz</translation>
    </message>
    <message>
        <source>Flash pen</source>
        <translation>Rotulador fluorescente</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Formas</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texto</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Grosor</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
</context>
<context>
    <name>ICameraControlsDialog</name>
    <message>
        <source>Exposure</source>
        <translation>Exposición</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Enfoque</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>Giro horizontal</translation>
    </message>
    <message>
        <source>Tilt</source>
        <translation>Inclinación</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>Iris</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brillo</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidez</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>White balance</source>
        <translation>Balance de blancos</translation>
    </message>
    <message>
        <source>Backlight compensation</source>
        <translation>Compensación de contraluz</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Ganancia</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Power line frequency</source>
        <translation>Frecuencia de la red eléctrica</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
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
        <translation>Automático</translation>
    </message>
    <message>
        <source>Camera controls</source>
        <translation>Controles de la cámara</translation>
    </message>
    <message>
        <source>This camera offers no controls.</source>
        <translation>Esta cámara no ofrece controles.</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Restaurar valores predeterminados</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>The camera is not open.</source>
        <translation>La cámara no está abierta.</translation>
    </message>
</context>
<context>
    <name>ICameraElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>ICameraSettingFrame</name>
    <message>
        <source>Camera settings</source>
        <translation>Ajustes de la cámara</translation>
    </message>
    <message>
        <source>Focus:</source>
        <translation>Enfoque:</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>Exposición:</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Restablecer valores predeterminados</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Brillo:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contraste:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturación:</translation>
    </message>
    <message>
        <source>Camera:</source>
        <translation>Cámara:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Resolución:</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>Girar:</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>Voltear:</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Escala:</translation>
    </message>
    <message>
        <source>Left rotation</source>
        <translation>Girar a la izquierda</translation>
    </message>
    <message>
        <source>Right rotation</source>
        <translation>Girar a la derecha</translation>
    </message>
    <message>
        <source>Y-axis mirror</source>
        <translation>Reflejo horizontal</translation>
    </message>
    <message>
        <source>X-axis mirror</source>
        <translation>Reflejo vertical</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Photo Mode:</source>
        <translation>Modo de foto:</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>B&amp;W</source>
        <translation>B/N</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Gris</translation>
    </message>
</context>
<context>
    <name>ICaptureFrame</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Seleccionar</translation>
    </message>
</context>
<context>
    <name>ICaptureWidget</name>
    <message>
        <source>Leave blank</source>
        <translation>Dejar margen</translation>
    </message>
    <message>
        <source>Cut off</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Recortar imagen</translation>
    </message>
    <message>
        <source>Set baseline:</source>
        <translation>Línea de referencia:</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Arriba</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Abajo</translation>
    </message>
    <message>
        <source>Cutting method:</source>
        <translation>Método de recorte:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Nota:</translation>
    </message>
    <message>
        <source>This flag is used to crop all selected images</source>
        <translation>Esta marca se usa para recortar todas las imágenes seleccionadas</translation>
    </message>
    <message>
        <source>This dotted line indicates that it is only used to crop the current image</source>
        <translation>Esta línea de puntos indica que solo se usa para recortar la imagen actual</translation>
    </message>
</context>
<context>
    <name>IColorDialog</name>
    <message>
        <source>Select color</source>
        <translation>Seleccionar color</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Volver</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Seleccionar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>IColorFrame</name>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cian</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
</context>
<context>
    <name>IColorPalette</name>
    <message>
        <source>Red</source>
        <translation>Rojo</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Amarillo</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cian</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Negro</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanco</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Más</translation>
    </message>
</context>
<context>
    <name>ICommonTextElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
</context>
<context>
    <name>ICompareWidget</name>
    <message>
        <source>Import File</source>
        <translation>Importar archivo</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraFrame</name>
    <message>
        <source>Continuous shooting</source>
        <translation>Disparo continuo</translation>
    </message>
    <message>
        <source>A total of continuous</source>
        <translation>Total de la ráfaga:</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>foto(s)</translation>
    </message>
    <message>
        <source>Determine if a pdf file needs to be composited</source>
        <translation>Indique si desea componer un archivo PDF</translation>
    </message>
    <message>
        <source>Or just exit continuous mode!</source>
        <translation>¡O simplemente salir del modo continuo!</translation>
    </message>
    <message>
        <source>Composite PDF file and exit</source>
        <translation>Componer PDF y salir</translation>
    </message>
    <message>
        <source>Exit continuous</source>
        <translation>Salir del modo continuo</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraSettingFrame</name>
    <message>
        <source>Continuous settings</source>
        <translation>Ajustes del disparo continuo</translation>
    </message>
    <message>
        <source>Continuous Number:</source>
        <translation>Número de fotos:</translation>
    </message>
    <message>
        <source>Time interval:</source>
        <translation>Intervalo:</translation>
    </message>
    <message>
        <source>Start continuous</source>
        <translation>Iniciar disparo continuo</translation>
    </message>
    <message>
        <source>Please enter quantity and interval</source>
        <translation>Introduzca la cantidad y el intervalo</translation>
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
        <translation>Centrado</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Ajustado</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Sin compresión</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Conversión de formato</translation>
    </message>
    <message>
        <source>Select format</source>
        <translation>Seleccionar formato</translation>
    </message>
    <message>
        <source>Export dimensions</source>
        <translation>Dimensiones de exportación</translation>
    </message>
    <message>
        <source>Compression mode</source>
        <translation>Modo de compresión</translation>
    </message>
</context>
<context>
    <name>IDCardFrame</name>
    <message>
        <source>ID card information read</source>
        <translation>Lectura del documento de identidad</translation>
    </message>
    <message>
        <source>People&apos;s Republic of China resident identity card</source>
        <translation>Documento de identidad de residente de la República Popular China</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Anverso</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nombre:</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>Sexo:</translation>
    </message>
    <message>
        <source>Nation:</source>
        <translation>Etnia:</translation>
    </message>
    <message>
        <source>Birthday:</source>
        <translation>Fecha de nacimiento:</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Año</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mes</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Dirección:</translation>
    </message>
    <message>
        <source>ID card number:</source>
        <translation>N.º de documento:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Reverso</translation>
    </message>
    <message>
        <source>Agency:</source>
        <translation>Autoridad expedidora:</translation>
    </message>
    <message>
        <source>Validity period:</source>
        <translation>Período de validez:</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Guardar imagen</translation>
    </message>
    <message>
        <source>Export information</source>
        <translation>Exportar información</translation>
    </message>
    <message>
        <source>Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period</source>
        <translation>Nombre,Sexo,Etnia,Fecha de nacimiento,Dirección,N.º de documento,Autoridad expedidora,Período de validez</translation>
    </message>
    <message>
        <source>Export was successful</source>
        <translation>Exportación correcta</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>Error al exportar</translation>
    </message>
</context>
<context>
    <name>IDocScan</name>
    <message>
        <source>Single scan</source>
        <translation>Escaneo único</translation>
    </message>
    <message>
        <source>Timing scan</source>
        <translation>Escaneo temporizado</translation>
    </message>
    <message>
        <source>Auto scan</source>
        <translation>Escaneo automático</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>No se encontró ningún dispositivo, compruebe su conexión...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Este dispositivo no admite la función...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Error al reconocer el código de barras...</translation>
    </message>
</context>
<context>
    <name>IDocScanLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Modo color</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>B/N</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Sello</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Modo de escaneo</translation>
    </message>
    <message>
        <source>Single page mode</source>
        <translation>Modo de página única</translation>
    </message>
    <message>
        <source>Auto hole filling</source>
        <translation>Relleno automático de agujeros</translation>
    </message>
    <message>
        <source>Remove black border</source>
        <translation>Quitar borde negro</translation>
    </message>
    <message>
        <source>Preview after scanning</source>
        <translation>Vista previa tras escanear</translation>
    </message>
    <message>
        <source>Book mode</source>
        <translation>Modo libro</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Recortar bordes</translation>
    </message>
    <message>
        <source>Finger cots</source>
        <translation>Quitar dedos</translation>
    </message>
    <message>
        <source>Ancient book</source>
        <translation>Libro antiguo</translation>
    </message>
    <message>
        <source>Remove blank page</source>
        <translation>Quitar páginas en blanco</translation>
    </message>
    <message>
        <source>Card mode</source>
        <translation>Modo tarjeta</translation>
    </message>
    <message>
        <source>Up and down</source>
        <translation>Arriba y abajo</translation>
    </message>
    <message>
        <source>Left and right</source>
        <translation>Izquierda y derecha</translation>
    </message>
    <message>
        <source>Manual select mode</source>
        <translation>Modo de selección manual</translation>
    </message>
    <message>
        <source>Multi-target auto edging</source>
        <translation>Recorte multiobjeto</translation>
    </message>
    <message>
        <source>Code scan mode</source>
        <translation>Modo de lectura de códigos</translation>
    </message>
    <message>
        <source>Original mode</source>
        <translation>Modo original</translation>
    </message>
    <message>
        <source>Camera Settings</source>
        <translation>Ajustes de la cámara</translation>
    </message>
</context>
<context>
    <name>IDoccamera</name>
    <message>
        <source>More settings</source>
        <translation>Más ajustes</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Tomar foto</translation>
    </message>
    <message>
        <source>Continuous shooting</source>
        <translation>Disparo continuo</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Grabación de pantalla</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>Más funciones</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Documento de identidad</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Retrato</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>No se encontró ningún dispositivo, compruebe su conexión...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>No se pudo abrir el dispositivo, compruébelo...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>No se pudieron ajustar los parámetros del dispositivo, compruébelo...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device....</source>
        <translation>No se pudo abrir la vista previa del dispositivo, compruébelo...</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Detener disparo continuo</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Pausar disparo continuo</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Reanudar disparo continuo</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Está en modo de disparo continuo</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Detener grabación de pantalla</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Pausar grabación de pantalla</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Reanudar grabación de pantalla</translation>
    </message>
    <message>
        <source>You are in screen recording mode</source>
        <translation>Está en modo de grabación de pantalla</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>No se generó ninguna imagen tras el procesamiento...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Error al reconocer el código de barras...</translation>
    </message>
    <message>
        <source>ID card read failed...</source>
        <translation>Error al leer el documento de identidad...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>¡Archivo PDF guardado!</translation>
    </message>
</context>
<context>
    <name>IDoccameraItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Coloque el documento de identidad boca arriba y continúe escaneando</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Coloque el documento de identidad boca abajo y continúe escaneando</translation>
    </message>
    <message>
        <source>Please put the ID card into the card reader slot</source>
        <translation>Introduzca el documento de identidad en la ranura del lector</translation>
    </message>
    <message>
        <source>Please manually select the scanning area</source>
        <translation>Seleccione manualmente el área de escaneo</translation>
    </message>
</context>
<context>
    <name>IDoccameraLeftbar</name>
    <message>
        <source>Original image</source>
        <translation>Imagen original</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Recorte automático</translation>
    </message>
    <message>
        <source>Multi‑target edging</source>
        <translation>Recorte de varios objetos</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>Modo manual</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Enfoque automático</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Corrección de imagen</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Girar</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Cámara secundaria</translation>
    </message>
</context>
<context>
    <name>IDoccameraList</name>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Invertir</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected file?</source>
        <translation>¿Seguro que desea eliminar el archivo seleccionado?</translation>
    </message>
</context>
<context>
    <name>IDoccameraParameter</name>
    <message>
        <source>Brightness:</source>
        <translation>Brillo:</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contraste:</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturación:</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Predeterminado</translation>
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
        <translation>Sello</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>Blanco y negro</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Escala de grises</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Quitar bordes negros</translation>
    </message>
    <message>
        <source>Remove background color</source>
        <translation>Quitar color de fondo</translation>
    </message>
    <message>
        <source>Barcode&amp;QR code</source>
        <translation>Código de barras y QR</translation>
    </message>
    <message>
        <source>ID card reader</source>
        <translation>Lector de documentos de identidad</translation>
    </message>
</context>
<context>
    <name>IDocument</name>
    <message>
        <source>Please select the list file on the left first</source>
        <translation>Seleccione primero un archivo de la lista de la izquierda</translation>
    </message>
    <message>
        <source>Files List</source>
        <translation>Archivos</translation>
    </message>
    <message>
        <source>Books List</source>
        <translation>Libros</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Eliminar archivos</translation>
    </message>
    <message>
        <source>Check All/Inverse</source>
        <translation>Marcar todo/invertir</translation>
    </message>
    <message>
        <source>Check Left All/Inverse</source>
        <translation>Marcar todas las izquierdas/invertir</translation>
    </message>
    <message>
        <source>Check Right All/Inverse</source>
        <translation>Marcar todas las derechas/invertir</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Importar archivo</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>¿Seguro que desea eliminar este archivo?</translation>
    </message>
    <message>
        <source>%1 of %2 pictures could not be backed up to %3.</source>
        <translation>No se pudieron copiar %1 de %2 imágenes en %3.</translation>
    </message>
    <message>
        <source>The backup is successful. Open the backup directory?</source>
        <translation>Copia de seguridad realizada. ¿Abrir la carpeta de la copia?</translation>
    </message>
    <message>
        <source>The backup is successful</source>
        <translation>Copia de seguridad realizada</translation>
    </message>
    <message>
        <source>Batch Print</source>
        <translation>Impresión por lotes</translation>
    </message>
    <message>
        <source>No more pages can be inserted after this page.</source>
        <translation>No se pueden insertar más páginas después de esta.</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>El archivo %1 ya existe.</translation>
    </message>
    <message>
        <source>The file could not be replaced.</source>
        <translation>No se pudo reemplazar el archivo.</translation>
    </message>
    <message>
        <source>These files could not be inserted: %1</source>
        <translation>No se pudieron insertar estos archivos: %1</translation>
    </message>
    <message>
        <source>Nothing is printed: none of the pages can be read.</source>
        <translation>No se imprime nada: no se puede leer ninguna de las páginas.</translation>
    </message>
    <message>
        <source>Pages that cannot be read are left out of the print.</source>
        <translation>Las páginas que no se pueden leer quedan fuera de la impresión.</translation>
    </message>
    <message>
        <source>%1 - %2 pages</source>
        <translation>%1 - %2 páginas</translation>
    </message>
    <message>
        <source>Of a TIFF of several pages only the first page is printed:</source>
        <translation>De un TIFF de varias páginas solo se imprime la primera página:</translation>
    </message>
</context>
<context>
    <name>IDocumentName</name>
    <message>
        <source>&quot;%1&quot; is only a suffix. Please enter a file name.</source>
        <translation>«%1» es solo una extensión. Introduzca un nombre de archivo.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder. Please enter a file name.</source>
        <translation>«%1» es una carpeta. Introduzca un nombre de archivo.</translation>
    </message>
    <message>
        <source>The file %1 already exists. Replace it?</source>
        <translation>El archivo %1 ya existe. ¿Desea reemplazarlo?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name. Please enter a file name.</source>
        <translation>«%1» no es un nombre de archivo. Introduzca un nombre de archivo.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends with a dot or a space. Please enter the name without it.</source>
        <translation>«%1» termina en punto o en espacio. Introduzca el nombre sin ellos al final.</translation>
    </message>
    <message>
        <source>The file name is too long: this folder takes names of at most %1 bytes, and this one takes %2. Please enter a shorter name.</source>
        <translation>El nombre de archivo es demasiado largo: esta carpeta admite nombres de %1 bytes como máximo y este ocupa %2. Introduzca un nombre más corto.</translation>
    </message>
    <message>
        <source>The name holds a line break or another control character. Please enter the name without it.</source>
        <translation>El nombre contiene un salto de línea u otro carácter de control. Introduzca el nombre sin él.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Please choose a folder that exists.</source>
        <translation>La carpeta %1 no existe. Elija una carpeta que exista.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a path, not a name: a file name cannot hold &quot;/&quot;. Please enter the name without it.</source>
        <translation>«%1» es una ruta, no un nombre: un nombre de archivo no puede contener «/». Introduzca el nombre sin ella.</translation>
    </message>
</context>
<context>
    <name>IEditTitle</name>
    <message>
        <source>Website</source>
        <translation>Sitio web</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimizar</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximizar</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>File Processing</source>
        <translation>Procesar archivos</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Escáner de libros</translation>
    </message>
    <message>
        <source>Document Camera</source>
        <translation>Cámara de documentos</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Escáner de cámara</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Escáner</translation>
    </message>
    <message>
        <source>Screen recording mode</source>
        <translation>Modo de grabación de pantalla</translation>
    </message>
    <message>
        <source>Continuous shooting mode</source>
        <translation>Modo de disparo continuo</translation>
    </message>
    <message>
        <source>Timelapse mode</source>
        <translation>Modo time-lapse</translation>
    </message>
    <message>
        <source>Automatic scanning mode</source>
        <translation>Modo de escaneo automático</translation>
    </message>
</context>
<context>
    <name>IEraseFrame</name>
    <message>
        <source>Eraser:</source>
        <translation>Borrador:</translation>
    </message>
</context>
<context>
    <name>IFFmpegApi</name>
    <message>
        <source>Failed to open input stream device</source>
        <translation>No se pudo abrir el dispositivo de entrada</translation>
    </message>
    <message>
        <source>Initialization output failed</source>
        <translation>Error al inicializar la salida</translation>
    </message>
</context>
<context>
    <name>IFigureFrame</name>
    <message>
        <source>Straight line</source>
        <translation>Línea recta</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Círculo</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Óvalo</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triángulo</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rectángulo</translation>
    </message>
    <message>
        <source>Arrow line</source>
        <translation>Flecha</translation>
    </message>
</context>
<context>
    <name>IFilterWidget</name>
    <message>
        <source>Color mode</source>
        <translation>Modo de color</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Modo color</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>Modo B/N</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Modo escala de grises</translation>
    </message>
    <message>
        <source>Stamp Seal Mode</source>
        <translation>Modo sello</translation>
    </message>
    <message>
        <source>Anti-counterfeiting</source>
        <translation>Antifalsificación</translation>
    </message>
</context>
<context>
    <name>IFirmwareUpgrader</name>
    <message>
        <source>Idle</source>
        <translation>Inactivo</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Comprobando</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Descargando</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Verificando</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>Grabando firmware</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>Reiniciando</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Completado</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Device info is invalid, please call setDeviceInfo() first</source>
        <translation>Información del dispositivo no válida, llame primero a setDeviceInfo()</translation>
    </message>
    <message>
        <source>Failed to download version.json: %1</source>
        <translation>Error al descargar version.json: %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>La dirección de actualización debe usar HTTPS</translation>
    </message>
    <message>
        <source>Downloaded version.json is empty</source>
        <translation>El version.json descargado está vacío</translation>
    </message>
    <message>
        <source>HTTP error: %1</source>
        <translation>Error HTTP: %1</translation>
    </message>
    <message>
        <source>JSON parsing failed: %1</source>
        <translation>Error al analizar JSON: %1</translation>
    </message>
    <message>
        <source>version.json root is not an object</source>
        <translation>La raíz de version.json no es un objeto</translation>
    </message>
    <message>
        <source>version.json missing &apos;devices&apos; array</source>
        <translation>Falta la matriz &apos;devices&apos; en version.json</translation>
    </message>
    <message>
        <source>No matching device found: %1 VID=%2, PID=%3, HW=%4</source>
        <translation>No se encontró un dispositivo coincidente: %1 VID=%2, PID=%3, HW=%4</translation>
    </message>
    <message>
        <source>Current state does not allow upgrade: %1</source>
        <translation>El estado actual no permite la actualización: %1</translation>
    </message>
    <message>
        <source>Cannot save file: %1</source>
        <translation>No se puede guardar el archivo: %1</translation>
    </message>
    <message>
        <source>Failed to download firmware: %1</source>
        <translation>Error al descargar el firmware: %1</translation>
    </message>
    <message>
        <source>Downloaded firmware file is empty</source>
        <translation>El archivo de firmware descargado está vacío</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded.</source>
        <translation>No se encontró el firmware en el servidor (HTTP 404). Compruebe que se haya subido.</translation>
    </message>
    <message>
        <source>Access denied to firmware file (HTTP 403).</source>
        <translation>Acceso denegado al archivo de firmware (HTTP 403).</translation>
    </message>
    <message>
        <source>Firmware download failed, HTTP: %1</source>
        <translation>Error al descargar el firmware, HTTP: %1</translation>
    </message>
    <message>
        <source>Cannot open file for verification: %1</source>
        <translation>No se puede abrir el archivo para verificarlo: %1</translation>
    </message>
    <message>
        <source>MD5 calculation failed</source>
        <translation>Error al calcular MD5</translation>
    </message>
    <message>
        <source>MD5 verification failed
Expected: %1
Actual: %2</source>
        <translation>Error en la verificación MD5
Esperado: %1
Obtenido: %2</translation>
    </message>
    <message>
        <source>Firmware upgrade completed successfully!</source>
        <translation>¡Actualización del firmware completada!</translation>
    </message>
    <message>
        <source>Failed to start burn</source>
        <translation>No se pudo iniciar la grabación del firmware</translation>
    </message>
    <message>
        <source>Unknown network error</source>
        <translation>Error de red desconocido</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404).</source>
        <translation>No se encontró el firmware en el servidor (HTTP 404).</translation>
    </message>
    <message>
        <source>Download version.json timeout</source>
        <translation>Tiempo de espera agotado al descargar version.json</translation>
    </message>
    <message>
        <source>Download firmware timeout</source>
        <translation>Tiempo de espera agotado al descargar el firmware</translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation>Tiempo de espera de la operación agotado</translation>
    </message>
    <message>
        <source>%1 (retried %2 times)</source>
        <translation>%1 (reintentos: %2)</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>No se encontró el host %1</translation>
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
        <translation>Exportar</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Conversión de formato</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Cambiar nombre</translation>
    </message>
    <message>
        <source>Image compression</source>
        <translation>Compresión de imagen</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Image processing</source>
        <translation>Procesamiento de imagen</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>Modo de color</translation>
    </message>
    <message>
        <source>Color balance</source>
        <translation>Balance de color</translation>
    </message>
    <message>
        <source>Holes filling</source>
        <translation>Relleno de agujeros</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Marca de agua</translation>
    </message>
    <message>
        <source>e-Signature</source>
        <translation>Firma electrónica</translation>
    </message>
    <message>
        <source>Size adjusment</source>
        <translation>Ajuste de tamaño</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Recortar imagen</translation>
    </message>
    <message>
        <source>Image rotate</source>
        <translation>Girar imagen</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Tamaño uniforme</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>Asistente de IA</translation>
    </message>
</context>
<context>
    <name>IHotkeySetting</name>
    <message>
        <source>Please enter the new shortcut directly on the keyboard</source>
        <translation>Pulse directamente el nuevo atajo en el teclado</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espacio</translation>
    </message>
</context>
<context>
    <name>IImageTansformThread</name>
    <message>
        <source>the page format has no size</source>
        <translation>el formato de página no tiene tamaño</translation>
    </message>
    <message>
        <source>the naming rule is incomplete</source>
        <translation>la regla de nombres está incompleta</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 ya existe</translation>
    </message>
    <message>
        <source>the PDF writer could not start</source>
        <translation>la escritura del PDF no pudo iniciarse</translation>
    </message>
    <message>
        <source>none of its pages could be read</source>
        <translation>no se pudo leer ninguna de sus páginas</translation>
    </message>
    <message>
        <source>the TIF writer failed</source>
        <translation>falló la escritura del TIF</translation>
    </message>
    <message>
        <source>the OFD package could not be made</source>
        <translation>no se pudo crear el paquete OFD</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>la imagen no se puede codificar</translation>
    </message>
    <message>
        <source>the file number cannot be stored in the settings file</source>
        <translation>no se puede guardar el número de archivo en el archivo de configuración</translation>
    </message>
    <message>
        <source>the PDF writer failed</source>
        <translation>falló la escritura del PDF</translation>
    </message>
    <message>
        <source>there is not enough memory for it</source>
        <translation>no hay memoria suficiente</translation>
    </message>
    <message>
        <source>a page with a side of 32767 pixels or more can only be turned by quarter turns</source>
        <translation>una página con un lado de 32767 píxeles o más solo se puede girar en cuartos de vuelta</translation>
    </message>
</context>
<context>
    <name>IImgListItem</name>
    <message>
        <source>Replacement Scan</source>
        <translation>Reemplazar escaneando</translation>
    </message>
    <message>
        <source>Scan Insertion</source>
        <translation>Insertar escaneando</translation>
    </message>
    <message>
        <source>File Replacement</source>
        <translation>Reemplazar con archivo</translation>
    </message>
    <message>
        <source>File Insertion</source>
        <translation>Insertar archivo</translation>
    </message>
</context>
<context>
    <name>IJumpFrame</name>
    <message>
        <source>Scan type switch</source>
        <translation>Cambiar tipo de escaneo</translation>
    </message>
    <message>
        <source>Please select the scan type.</source>
        <translation>Seleccione el tipo de escaneo.</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Escáner de cámara</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Escáner de libros</translation>
    </message>
</context>
<context>
    <name>IMagnifierFrame</name>
    <message>
        <source>Magnifier</source>
        <translation>Lupa</translation>
    </message>
</context>
<context>
    <name>IMsgBox</name>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
</context>
<context>
    <name>IOTA</name>
    <message>
        <source>No device detected, please check the USB connection.</source>
        <translation>No se detectó ningún dispositivo, compruebe la conexión USB.</translation>
    </message>
    <message>
        <source>Your device firmware is already up to date.</source>
        <translation>El firmware del dispositivo ya está actualizado.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Device Name:      %1
Hardware Version: %2  -&gt;  %3
Firmware Version: %4  -&gt;  %5

Release Notes:
%6</source>
        <translation>Dispositivo:        %1
Versión de hardware: %2  -&gt;  %3
Versión de firmware: %4  -&gt;  %5

Notas de la versión:
%6</translation>
    </message>
    <message>
        <source>Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting.</source>
        <translation>¡Firmware actualizado! El dispositivo se está reiniciando; espere un momento antes de volver a conectarlo.</translation>
    </message>
    <message>
        <source>Your software is already up to date.</source>
        <translation>El software ya está actualizado.</translation>
    </message>
    <message>
        <source>The update has been downloaded. The application will restart to apply the changes.</source>
        <translation>Se ha descargado la actualización. La aplicación se reiniciará para aplicar los cambios.</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Buscando actualizaciones...</translation>
    </message>
</context>
<context>
    <name>IOcrEngine</name>
    <message>
        <source>Error while loading ABBYY FineReader Engine</source>
        <translation>Error al cargar ABBYY FineReader Engine</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Error desconocido</translation>
    </message>
    <message>
        <source>The file %1 could not be created (%2).</source>
        <translation>No se pudo crear el archivo %1 (%2).</translation>
    </message>
    <message>
        <source>The file %1 could not be written (%2).</source>
        <translation>No se pudo escribir el archivo %1 (%2).</translation>
    </message>
    <message>
        <source>The recognition data for %1 is not installed.</source>
        <translation>Los datos de reconocimiento de %1 no están instalados.</translation>
    </message>
    <message>
        <source>The recognition data folder %1 does not exist.</source>
        <translation>La carpeta de datos de reconocimiento %1 no existe.</translation>
    </message>
    <message>
        <source>The picture %1 could not be read.</source>
        <translation>No se pudo leer la imagen %1.</translation>
    </message>
</context>
<context>
    <name>IOcrFrame</name>
    <message>
        <source>Text recognition</source>
        <translation>Reconocimiento de texto</translation>
    </message>
    <message>
        <source>Currently selected language:</source>
        <translation>Idioma seleccionado:</translation>
    </message>
    <message>
        <source>Please select language:</source>
        <translation>Seleccione el idioma:</translation>
    </message>
    <message>
        <source>Export file type:</source>
        <translation>Tipo de archivo:</translation>
    </message>
    <message>
        <source>Generate progress:</source>
        <translation>Progreso:</translation>
    </message>
    <message>
        <source>Start OCR</source>
        <translation>Iniciar OCR</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>¡Seleccione primero un idioma!</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>Procesamiento de archivos finalizado</translation>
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
        <translation>Idioma:</translation>
    </message>
    <message>
        <source>Export format:</source>
        <translation>Formato de exportación:</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>¡Seleccione primero un idioma!</translation>
    </message>
</context>
<context>
    <name>IOnlineProgressFrame</name>
    <message>
        <source>Online Upgrade</source>
        <translation>Actualización en línea</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>Firmware Online Upgrade</source>
        <translation>Actualización del firmware en línea</translation>
    </message>
    <message>
        <source>Software Online Upgrade</source>
        <translation>Actualización del software en línea</translation>
    </message>
    <message>
        <source>During the upgrade process, please do not power off, close the software, or unplug the device.</source>
        <translation>Durante la actualización, no apague el equipo, no cierre el software ni desconecte el dispositivo.</translation>
    </message>
    <message>
        <source>During the update process, please do not power off or close the software.</source>
        <translation>Durante la actualización, no apague el equipo ni cierre el software.</translation>
    </message>
    <message>
        <source>Firmware upgrade is in progress and cannot be canceled.</source>
        <translation>La actualización del firmware está en curso y no se puede cancelar.</translation>
    </message>
</context>
<context>
    <name>IOutputRows</name>
    <message>
        <source>File name:</source>
        <translation>Nombre del archivo:</translation>
    </message>
    <message>
        <source>Storage path:</source>
        <translation>Ubicación:</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Cambiar carpeta</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>¿Confirmar el cambio?</translation>
    </message>
</context>
<context>
    <name>IParameterWidget</name>
    <message>
        <source>Color balance</source>
        <translation>Balance de color</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposición</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Tono</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturación</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Nitidez</translation>
    </message>
</context>
<context>
    <name>IPdfFrame</name>
    <message>
        <source>PDF Generator</source>
        <translation>Generador de PDF</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>¡Archivo PDF guardado!</translation>
    </message>
    <message>
        <source>The PDF file could not be saved!</source>
        <translation>¡No se pudo guardar el archivo PDF!</translation>
    </message>
    <message>
        <source>TIF Generator</source>
        <translation>Generador de TIF</translation>
    </message>
    <message>
        <source>TIF file saved successfully!</source>
        <translation>¡Archivo TIF guardado!</translation>
    </message>
    <message>
        <source>The TIF file could not be saved!</source>
        <translation>¡No se pudo guardar el archivo TIF!</translation>
    </message>
    <message>
        <source>OFD Generator</source>
        <translation>Generador de OFD</translation>
    </message>
    <message>
        <source>OFD file saved successfully!</source>
        <translation>¡Archivo OFD guardado!</translation>
    </message>
    <message>
        <source>The OFD file could not be saved!</source>
        <translation>¡No se pudo guardar el archivo OFD!</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Añadir imagen</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Al principio</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Al final</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>Invertir orden</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>N.º</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>Archivo de imagen</translation>
    </message>
    <message>
        <source>Export picture mode:</source>
        <translation>Modo de exportación de imágenes:</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>Tamaño original</translation>
    </message>
    <message>
        <source>Equivalently centered</source>
        <translation>Centrado proporcional</translation>
    </message>
    <message>
        <source>Adaptive size</source>
        <translation>Tamaño ajustado</translation>
    </message>
    <message>
        <source>Compress mode:</source>
        <translation>Modo de compresión:</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Sin compresión</translation>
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
        <translation>Progreso:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Picture Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Importar archivo</translation>
    </message>
    <message>
        <source>Please add a picture first</source>
        <translation>Añada primero una imagen</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 se ha guardado.</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 no se ha guardado.</translation>
    </message>
</context>
<context>
    <name>IPopupButton</name>
    <message>
        <source>Thumbnail</source>
        <translation>Miniaturas</translation>
    </message>
</context>
<context>
    <name>IRecordVideoFrame</name>
    <message>
        <source>Exit recording</source>
        <translation>Salir de la grabación</translation>
    </message>
    <message>
        <source>Complete screen recording</source>
        <translation>Finalizar grabación de pantalla</translation>
    </message>
    <message>
        <source>Do you want to open the screen recording file directory?</source>
        <translation>¿Desea abrir la carpeta de las grabaciones de pantalla?</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Abrir carpeta</translation>
    </message>
</context>
<context>
    <name>IRenameWidget</name>
    <message>
        <source>Rename</source>
        <translation>Cambiar nombre</translation>
    </message>
    <message>
        <source>Naming rules:</source>
        <translation>Regla de nombres:</translation>
    </message>
    <message>
        <source>Prefix+Number</source>
        <translation>Prefijo+número</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>Prefijo:</translation>
    </message>
    <message>
        <source>No more than 5 characters, can be empty, cannot end with a number or space</source>
        <translation>Máximo 5 caracteres, puede quedar vacío, no puede terminar en número ni espacio</translation>
    </message>
    <message>
        <source>Number length:</source>
        <translation>Longitud del número:</translation>
    </message>
    <message>
        <source>Number start:</source>
        <translation>Número inicial:</translation>
    </message>
    <message>
        <source>Number increment:</source>
        <translation>Incremento:</translation>
    </message>
    <message>
        <source>File rename preview:</source>
        <translation>Vista previa del nuevo nombre:</translation>
    </message>
</context>
<context>
    <name>IReplacingFile</name>
    <message>
        <source>nothing was written</source>
        <translation>no se escribió nada</translation>
    </message>
</context>
<context>
    <name>IRotateWidget</name>
    <message>
        <source>Image rotate</source>
        <translation>Girar imagen</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>Sin cambios</translation>
    </message>
    <message>
        <source>90º CW Rotation</source>
        <translation>Girar 90° a la derecha</translation>
    </message>
    <message>
        <source>90º CCW Rotation</source>
        <translation>Girar 90° a la izquierda</translation>
    </message>
    <message>
        <source>180° Rotation</source>
        <translation>Girar 180°</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>Voltear verticalmente</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>Voltear horizontalmente</translation>
    </message>
    <message>
        <source>Fine adjust</source>
        <translation>Ajuste fino</translation>
    </message>
</context>
<context>
    <name>IScanner</name>
    <message>
        <source>Take Pictures</source>
        <translation>Tomar foto</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>No se pudo abrir el dispositivo, compruébelo...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>No se pudieron ajustar los parámetros del dispositivo, compruébelo...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>No se pudo abrir la vista previa del dispositivo, compruébelo...</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Detener disparo continuo</translation>
    </message>
    <message>
        <source>Stop automatic scanning</source>
        <translation>Detener escaneo automático</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Pausar disparo continuo</translation>
    </message>
    <message>
        <source>Pause automatic scanning</source>
        <translation>Pausar escaneo automático</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Reanudar disparo continuo</translation>
    </message>
    <message>
        <source>Resume automatic scanning</source>
        <translation>Reanudar escaneo automático</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Está en modo de disparo continuo</translation>
    </message>
    <message>
        <source>You have entered automatic scanning mode</source>
        <translation>Ha entrado en el modo de escaneo automático</translation>
    </message>
    <message>
        <source>The scan failed...</source>
        <translation>Error en el escaneo...</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>No se generó ninguna imagen tras el procesamiento...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>¡Archivo PDF guardado!</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>Ajustes de escaneo</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Modo de escaneo</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>No se encontró ningún dispositivo, compruebe su conexión...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Este dispositivo no admite la función...</translation>
    </message>
    <message>
        <source>The scanner&apos;s lights and laser cannot be driven: this system shows no roll control for the camera. Install the rule with &quot;sudo make install-udev-rule&quot; (README, Cameras).</source>
        <translation>No se pueden controlar las luces ni el láser del escáner: este sistema no muestra el control de giro de la cámara. Instale la regla con &quot;sudo make install-udev-rule&quot; (README, Cameras).</translation>
    </message>
</context>
<context>
    <name>IScannerItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Coloque el documento de identidad boca arriba y continúe escaneando</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Coloque el documento de identidad boca abajo y continúe escaneando</translation>
    </message>
    <message>
        <source>Documents within the area will be split</source>
        <translation>Los documentos de esta área se separarán</translation>
    </message>
    <message>
        <source>Please manually box the area</source>
        <translation>Enmarque el área manualmente</translation>
    </message>
</context>
<context>
    <name>IScannerLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Modo color</translation>
    </message>
    <message>
        <source>Stamp Mode</source>
        <translation>Modo sello</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>Modo B/N</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Modo escala de grises</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Modo documento</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Modo libro</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Modo manual</translation>
    </message>
    <message>
        <source>Certificate Mode</source>
        <translation>Modo documento de identidad</translation>
    </message>
    <message>
        <source>Original Mode</source>
        <translation>Modo original</translation>
    </message>
</context>
<context>
    <name>IScannerPopupbar</name>
    <message>
        <source>Manual Scan</source>
        <translation>Escaneo manual</translation>
    </message>
    <message>
        <source>Auto Scan</source>
        <translation>Escaneo automático</translation>
    </message>
    <message>
        <source>Continuous Scan</source>
        <translation>Escaneo continuo</translation>
    </message>
</context>
<context>
    <name>IScannerSettingFrame</name>
    <message>
        <source>Resolution Setting</source>
        <translation>Ajuste de resolución</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Modo libro</translation>
    </message>
    <message>
        <source>Delete blank pages</source>
        <translation>Eliminar páginas en blanco</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Recortar bordes</translation>
    </message>
    <message>
        <source>Auto paging left and right</source>
        <translation>División automática izquierda/derecha</translation>
    </message>
    <message>
        <source>Ancient books</source>
        <translation>Libros antiguos</translation>
    </message>
    <message>
        <source>Finger-cots</source>
        <translation>Quitar dedos</translation>
    </message>
    <message>
        <source>Identification Mode</source>
        <translation>Modo documento de identidad</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Separar</translation>
    </message>
    <message>
        <source>Merge up and down</source>
        <translation>Unir arriba y abajo</translation>
    </message>
    <message>
        <source>Merge left and right</source>
        <translation>Unir izquierda y derecha</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Modo documento</translation>
    </message>
    <message>
        <source>Auto preview</source>
        <translation>Vista previa automática</translation>
    </message>
    <message>
        <source>Hole filling</source>
        <translation>Relleno de agujeros</translation>
    </message>
    <message>
        <source>Correct text direction</source>
        <translation>Corregir orientación del texto</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Quitar bordes negros</translation>
    </message>
</context>
<context>
    <name>ISelectPreviewWidget</name>
    <message>
        <source>Click anywhere with the mouse to exit the preview</source>
        <translation>Haga clic en cualquier lugar para salir de la vista previa</translation>
    </message>
    <message>
        <source>Please manually box select the preview area</source>
        <translation>Enmarque manualmente el área de vista previa</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>Configuración global</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Almacenamiento</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Marca de agua</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Atajos</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Software name:</source>
        <translation>Nombre del software:</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>Versión del software:</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Actualizar software</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Actualizar firmware</translation>
    </message>
    <message>
        <source>Language settings</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Scanning sound</source>
        <translation>Sonido de escaneo</translation>
    </message>
    <message>
        <source>Not play</source>
        <translation>No reproducir</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <source>Image editing backup settings</source>
        <translation>Copia de seguridad al editar imágenes</translation>
    </message>
    <message>
        <source>Ask every time before editing</source>
        <translation>Preguntar antes de cada edición</translation>
    </message>
    <message>
        <source>Automatic backup by default</source>
        <translation>Copia automática por defecto</translation>
    </message>
    <message>
        <source>No backup by default</source>
        <translation>Sin copia por defecto</translation>
    </message>
    <message>
        <source>Image format settings</source>
        <translation>Formato de imagen</translation>
    </message>
    <message>
        <source>Video format settings</source>
        <translation>Formato de vídeo</translation>
    </message>
    <message>
        <source>MJPG Compression ratio</source>
        <translation>Tasa de compresión MJPG</translation>
    </message>
    <message>
        <source>Compression ratio:</source>
        <translation>Tasa de compresión:</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Baja</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Óptima</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>PPP</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Valor:</translation>
    </message>
    <message>
        <source>Restart the software, to activate the language setting.</source>
        <translation>Reinicie el software para aplicar el idioma.</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Escanear</translation>
    </message>
    <message>
        <source>File storage path</source>
        <translation>Ubicación de los archivos</translation>
    </message>
    <message>
        <source>Images:</source>
        <translation>Imágenes:</translation>
    </message>
    <message>
        <source>Videos:</source>
        <translation>Vídeos:</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>Documentos:</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Cambiar</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Automatically generate image folders with date</source>
        <translation>Crear automáticamente carpetas de imágenes por fecha</translation>
    </message>
    <message>
        <source>Naming rules</source>
        <translation>Regla de nombres</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>Prefijo</translation>
    </message>
    <message>
        <source>Number start</source>
        <translation>Número inicial</translation>
    </message>
    <message>
        <source>Number length</source>
        <translation>Longitud del número</translation>
    </message>
    <message>
        <source>Number increment</source>
        <translation>Incremento</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Processing file, unable to modify image path!</source>
        <translation>Procesando archivos, no se puede cambiar la ruta de las imágenes.</translation>
    </message>
    <message>
        <source>The cached data will be all cleared. Are you sure to change the storage path?</source>
        <translation>Se borrarán todos los datos en caché. ¿Seguro que desea cambiar la ubicación?</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>¿Confirmar el cambio?</translation>
    </message>
    <message>
        <source>Watermark content:</source>
        <translation>Texto de la marca de agua:</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Introduzca el texto de la marca de agua</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Fecha y hora</translation>
    </message>
    <message>
        <source>Watermark font:</source>
        <translation>Fuente de la marca de agua:</translation>
    </message>
    <message>
        <source>Watermark size:</source>
        <translation>Tamaño de la marca de agua:</translation>
    </message>
    <message>
        <source>Watermark color:</source>
        <translation>Color de la marca de agua:</translation>
    </message>
    <message>
        <source>Watermark position:</source>
        <translation>Posición de la marca de agua:</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centrado</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Abajo a la izquierda</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Abajo a la derecha</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Arriba a la izquierda</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Arriba a la derecha</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparencia:</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Comprobando...</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 es un archivo, no una carpeta</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>Las imágenes no se pueden guardar en %1: %2</translation>
    </message>
    <message>
        <source>the folder is not a full path</source>
        <translation>la carpeta no es una ruta completa</translation>
    </message>
    <message>
        <source>Choose one folder; the name field holds several: %1</source>
        <translation>Elija una sola carpeta; el campo de nombre contiene varias: %1</translation>
    </message>
    <message>
        <source>No single folder was chosen.</source>
        <translation>No se eligió una sola carpeta.</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 no es una carpeta</translation>
    </message>
    <message>
        <source>The videos cannot be saved in %1: %2</source>
        <translation>Los vídeos no se pueden guardar en %1: %2</translation>
    </message>
    <message>
        <source>The documents cannot be saved in %1: %2</source>
        <translation>Los documentos no se pueden guardar en %1: %2</translation>
    </message>
</context>
<context>
    <name>ISmallCamera</name>
    <message>
        <source>Merge photos</source>
        <translation>Combinar fotos</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>Cambiar de cámara</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Secondary camera not recognized</source>
        <translation>No se reconoce la cámara secundaria</translation>
    </message>
</context>
<context>
    <name>ISoftwareUpgrader</name>
    <message>
        <source>App ID or version is empty</source>
        <translation>El ID o la versión de la aplicación está vacío</translation>
    </message>
    <message>
        <source>Network Error: %1</source>
        <translation>Error de red: %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>La dirección de actualización debe usar HTTPS</translation>
    </message>
    <message>
        <source>Failed to parse version.json or app not found</source>
        <translation>No se pudo analizar version.json o no se encontró la aplicación</translation>
    </message>
    <message>
        <source>Server file list is incomplete</source>
        <translation>La lista de archivos del servidor está incompleta</translation>
    </message>
    <message>
        <source>Server file list is empty</source>
        <translation>La lista de archivos del servidor está vacía</translation>
    </message>
    <message>
        <source>Failed to download or save file: %1</source>
        <translation>Error al descargar o guardar el archivo: %1</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>No se encontró el host %1</translation>
    </message>
    <message>
        <source>Failed to verify file: %1</source>
        <translation>No se pudo verificar el archivo: %1</translation>
    </message>
    <message>
        <source>No data received for %1 s</source>
        <translation>No se recibieron datos durante %1 s</translation>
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
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>ISwitchButton</name>
    <message>
        <source>On</source>
        <translation>Sí</translation>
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
        <translation>Procesando...</translation>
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
        <translation>negrita</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>cursiva</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>subrayado</translation>
    </message>
</context>
<context>
    <name>IThicknessFrame</name>
    <message>
        <source>1 thickness</source>
        <translation>Grosor 1</translation>
    </message>
    <message>
        <source>3 thickness</source>
        <translation>Grosor 3</translation>
    </message>
    <message>
        <source>5 thickness</source>
        <translation>Grosor 5</translation>
    </message>
    <message>
        <source>7 thickness</source>
        <translation>Grosor 7</translation>
    </message>
    <message>
        <source>10 thickness</source>
        <translation>Grosor 10</translation>
    </message>
    <message>
        <source>20 thickness</source>
        <translation>Grosor 20</translation>
    </message>
    <message>
        <source>30 thickness</source>
        <translation>Grosor 30</translation>
    </message>
</context>
<context>
    <name>ITimelapseFrame</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Please select a delayed shooting timing time</source>
        <translation>Seleccione el intervalo del time-lapse</translation>
    </message>
</context>
<context>
    <name>ITimerWidget</name>
    <message>
        <source>Recording...</source>
        <translation>Grabando...</translation>
    </message>
    <message>
        <source>Screen recording failed to initialize, please check...</source>
        <translation>No se pudo iniciar la grabación de pantalla, compruebe...</translation>
    </message>
    <message>
        <source>Frame(%1)</source>
        <translation>Fotogramas (%1)</translation>
    </message>
    <message>
        <source>Timelapse...</source>
        <translation>Time-lapse...</translation>
    </message>
    <message>
        <source>Thumbnail(%1)</source>
        <translation>Fotos (%1)</translation>
    </message>
    <message>
        <source>Continuous...</source>
        <translation>Disparo continuo...</translation>
    </message>
    <message>
        <source>Auto Scan...</source>
        <translation>Escaneo automático...</translation>
    </message>
    <message>
        <source>Screen recording is abnormal...</source>
        <translation>Error en la grabación de pantalla...</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
</context>
<context>
    <name>ITranslateWidget</name>
    <message>
        <source>Exit AI photo translation</source>
        <translation>Salir de la traducción de fotos con IA</translation>
    </message>
    <message>
        <source>AI Photo Translation Preview</source>
        <translation>Vista previa de la traducción de fotos con IA</translation>
    </message>
    <message>
        <source>Click snap button for AI picture translation</source>
        <translation>Haga clic en el botón de captura para traducir la imagen con IA</translation>
    </message>
    <message>
        <source>Photo translation failed, please check if the network connection is normal</source>
        <translation>Error al traducir la foto, compruebe la conexión de red</translation>
    </message>
</context>
<context>
    <name>ITransparentFrame</name>
    <message>
        <source>Transparency:</source>
        <translation>Transparencia:</translation>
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
        <translation>A3 horizontal</translation>
    </message>
    <message>
        <source>A3-Vertical</source>
        <translation>A3 vertical</translation>
    </message>
    <message>
        <source>A4-Horizontal</source>
        <translation>A4 horizontal</translation>
    </message>
    <message>
        <source>A4-Vertical</source>
        <translation>A4 vertical</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Personalizado</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>Sin cambios</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Ampliar</translation>
    </message>
    <message>
        <source>Overspread</source>
        <translation>Rellenar</translation>
    </message>
    <message>
        <source>Top Edges</source>
        <translation>Alinear arriba</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centrado</translation>
    </message>
    <message>
        <source>Bottom Edges</source>
        <translation>Alinear abajo</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Alinear a la izquierda</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Alinear a la derecha</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>Fondo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>PPP</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Content Position</source>
        <translation>Posición del contenido</translation>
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
        <translation>Ajuste</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Tamaño uniforme</translation>
    </message>
</context>
<context>
    <name>IUpdateConfirmFrame</name>
    <message>
        <source>Update Available</source>
        <translation>Actualización disponible</translation>
    </message>
    <message>
        <source>New version %1 detected. Do you want to upgrade?</source>
        <translation>Se ha detectado la versión %1. ¿Desea actualizar?</translation>
    </message>
    <message>
        <source>Skip version</source>
        <translation>Omitir versión</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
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
        <translation>No se pudo leer el firmware</translation>
    </message>
    <message>
        <source>Can&apos;t find device</source>
        <translation>No se encuentra el dispositivo</translation>
    </message>
    <message>
        <source>Burn already in progress</source>
        <translation>La grabación del firmware ya está en curso</translation>
    </message>
    <message>
        <source>Failed to create upgrade thread</source>
        <translation>No se pudo crear el hilo de actualización</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Error en la actualización</translation>
    </message>
</context>
<context>
    <name>IViewImglist</name>
    <message>
        <source>Pdf composite</source>
        <translation>Componer PDF</translation>
    </message>
    <message>
        <source>Picture printing</source>
        <translation>Impresión de imágenes</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Please select an image file first!</source>
        <translation>¡Seleccione primero un archivo de imagen!</translation>
    </message>
    <message>
        <source>The picture could not be saved...</source>
        <translation>No se pudo guardar la imagen...</translation>
    </message>
</context>
<context>
    <name>IVisualizer</name>
    <message>
        <source>More settings</source>
        <translation>Más ajustes</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Tomar foto</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>Más funciones</translation>
    </message>
    <message>
        <source>Timelapse</source>
        <translation>Time-lapse</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Grabación de pantalla</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>No se encontró ningún dispositivo, compruebe su conexión...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>No se pudo abrir el dispositivo, compruébelo...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>No se pudieron ajustar los parámetros del dispositivo, compruébelo...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>No se pudo abrir la vista previa del dispositivo, compruébelo...</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>¡Correcto!</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>No se generó ninguna imagen tras el procesamiento...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>¡Archivo PDF guardado!</translation>
    </message>
    <message>
        <source>Stop timelapse</source>
        <translation>Detener time-lapse</translation>
    </message>
    <message>
        <source>Pause timelapse</source>
        <translation>Pausar time-lapse</translation>
    </message>
    <message>
        <source>Resume timelapse</source>
        <translation>Reanudar time-lapse</translation>
    </message>
    <message>
        <source>Current resolution: 1920*1080</source>
        <translation>Resolución actual: 1920*1080</translation>
    </message>
    <message>
        <source>You have entered delayed photography mode</source>
        <translation>Ha entrado en el modo time-lapse</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Detener grabación de pantalla</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Pausar grabación de pantalla</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Reanudar grabación de pantalla</translation>
    </message>
    <message>
        <source>You have entered screen recording mode</source>
        <translation>Ha entrado en el modo de grabación de pantalla</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Detener disparo continuo</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Pausar disparo continuo</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Reanudar disparo continuo</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Está en modo de disparo continuo</translation>
    </message>
</context>
<context>
    <name>IVisualizerLeftbar</name>
    <message>
        <source>Annotations</source>
        <translation>Anotaciones</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Enfoque automático</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Corrección de imagen</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Cámara secundaria</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Comparación</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Congelar</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Recorte automático</translation>
    </message>
    <message>
        <source>Select preview</source>
        <translation>Vista previa de área</translation>
    </message>
    <message>
        <source>Reading Aid</source>
        <translation>Ayuda de lectura</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>Foco</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>Lupa</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Girar</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Voltear</translation>
    </message>
    <message>
        <source>Photo translation</source>
        <translation>Traducción de fotos</translation>
    </message>
</context>
<context>
    <name>IVisualizerPopupbar</name>
    <message>
        <source>Default</source>
        <translation>Predeterminado</translation>
    </message>
    <message>
        <source>Screen capture</source>
        <translation>Captura de pantalla</translation>
    </message>
    <message>
        <source>Partial capture</source>
        <translation>Captura parcial</translation>
    </message>
    <message>
        <source>Continuous capture</source>
        <translation>Captura continua</translation>
    </message>
    <message>
        <source>Capture to clipboard</source>
        <translation>Capturar al portapapeles</translation>
    </message>
</context>
<context>
    <name>IWatermarkWidget</name>
    <message>
        <source>Time</source>
        <translation>Fecha y hora</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Introduzca el texto de la marca de agua</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centrado</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>Abajo a la izquierda</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>Abajo a la derecha</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>Arriba a la izquierda</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>Arriba a la derecha</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Marca de agua</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Texto:</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Fuente:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Tamaño:</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Posición:</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparencia:</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>Image processing in progress. Exiting will discard unfinished images. Exit anyway?</source>
        <translation>Procesamiento de imágenes en curso. Al salir se descartarán las imágenes sin terminar. ¿Salir de todos modos?</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>Las imágenes no se pueden guardar en %1: %2</translation>
    </message>
    <message>
        <source>The video cannot be saved in %1: %2</source>
        <translation>El vídeo no se puede guardar en %1: %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used now: %2. For this run %3 is used; the next start tries %1 again.</source>
        <translation>La carpeta %1 no se puede usar ahora: %2. En esta sesión se usa %3; el próximo inicio vuelve a probar %1.</translation>
    </message>
</context>
<context>
    <name>OcrLanguages</name>
    <message>
        <source>Simplified Chinese;English</source>
        <translation>Chino simplificado;inglés</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>Chino simplificado</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Inglés</translation>
    </message>
    <message>
        <source>Traditional Chinese;English</source>
        <translation>Chino tradicional;inglés</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>Chino tradicional</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otro</translation>
    </message>
</context>
<context>
    <name>PageMetadata</name>
    <message>
        <source>its EXIF is left out: it is larger than a JPEG segment can hold</source>
        <translation>se omite su EXIF: es mayor de lo que cabe en un segmento JPEG</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than a JPEG segment can hold</source>
        <translation>se omite parte de su EXIF: completo es mayor de lo que cabe en un segmento JPEG</translation>
    </message>
    <message>
        <source>its EXIF is left out: it cannot be read</source>
        <translation>se omite su EXIF: no se puede leer</translation>
    </message>
    <message>
        <source>its colour profile is left out: it cannot be read</source>
        <translation>se omite su perfil de color: no se puede leer</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: it is damaged</source>
        <translation>se omite parte de su EXIF: está dañado</translation>
    </message>
    <message>
        <source>its EXIF is left out: it is larger than the 8 MB the program keeps</source>
        <translation>se omite su EXIF: es mayor que los 8 MB que guarda el programa</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than the 8 MB the program keeps</source>
        <translation>se omite parte de su EXIF: completo es mayor que los 8 MB que guarda el programa</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds</source>
        <translation>se omite parte de su EXIF: campos de enteros de 8 bytes, que solo caben en un BigTIFF</translation>
    </message>
    <message>
        <source>its colour profile is left out: it is larger than the 16 MB the program keeps</source>
        <translation>se omite su perfil de color: es mayor que los 16 MB que guarda el programa</translation>
    </message>
    <message>
        <source>its XMP is left out: the program does not keep XMP</source>
        <translation>se omite su XMP: el programa no conserva XMP</translation>
    </message>
    <message>
        <source>its IPTC is left out: the program does not keep IPTC</source>
        <translation>se omite su IPTC: el programa no conserva IPTC</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The file&apos;s name is not valid text on this system: rename the file to open it.</source>
        <translation>El nombre del archivo no es un texto válido en este sistema: cambie el nombre del archivo para abrirlo.</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete.</source>
        <translation>La imagen está dañada o incompleta.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>El archivo está vacío.</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>No se puede abrir el archivo.</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels.</source>
        <translation>La imagen es demasiado grande para mostrarla: %1 x %2 píxeles.</translation>
    </message>
    <message>
        <source>The file is not a picture this program can read.</source>
        <translation>El archivo no es una imagen que este programa pueda leer.</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>No se puede leer</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>El archivo no existe.</translation>
    </message>
    <message>
        <source>its compression (%1) is not supported</source>
        <translation>su compresión (%1) no es compatible</translation>
    </message>
    <message>
        <source>its colour model (%1) is not supported</source>
        <translation>su modelo de color (%1) no es compatible</translation>
    </message>
    <message>
        <source>samples of %1 bits in format %2 are not supported</source>
        <translation>las muestras de %1 bits en formato %2 no son compatibles</translation>
    </message>
    <message>
        <source>%1 samples a pixel are too few for its colour model</source>
        <translation>%1 muestras por píxel son muy pocas para su modelo de color</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.</source>
        <translation>La imagen (%1 x %2 píxeles) está guardada en bloques demasiado grandes para leerlos: %3 x %4 píxeles.</translation>
    </message>
    <message>
        <source>This TIFF&apos;s layout cannot be read: %1.</source>
        <translation>No se puede leer la estructura de este TIFF: %1.</translation>
    </message>
    <message>
        <source>Reading the picture was stopped.</source>
        <translation>Se detuvo la lectura de la imagen.</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) does not fit in the memory there is.</source>
        <translation>La imagen (%1 x %2 píxeles) no cabe en la memoria disponible.</translation>
    </message>
    <message>
        <source>a 12-bit JPEG</source>
        <translation>un JPEG de 12 bits</translation>
    </message>
    <message>
        <source>a lossless JPEG</source>
        <translation>un JPEG sin pérdida</translation>
    </message>
    <message>
        <source>The picture is %1, which is not supported.</source>
        <translation>La imagen es %1, que no es compatible.</translation>
    </message>
    <message>
        <source>a JPEG of %1 colour channels</source>
        <translation>un JPEG de %1 canales de color</translation>
    </message>
    <message>
        <source>a BMP whose colour masks are not 8 bits each</source>
        <translation>un BMP cuyas máscaras de color no son de 8 bits cada una</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No space left on device</source>
        <translation>No queda espacio en el dispositivo</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Cuota de disco excedida</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Archivo demasiado grande</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permiso denegado</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Operación no permitida</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Sistema de archivos de solo lectura</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>No existe el archivo o el directorio</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>No es un directorio</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Es un directorio</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nombre de archivo demasiado largo</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Error de entrada/salida</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Recurso no disponible temporalmente</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>No se puede asignar memoria</translation>
    </message>
</context>
<context>
    <name>UnfinishedUpdate</name>
    <message>
        <source>An update is being applied; the program starts again when it is done.</source>
        <translation>Se está aplicando una actualización; el programa se iniciará de nuevo cuando termine.</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished or undone; the program starts as it is (see updater.log).</source>
        <translation>No se pudo terminar ni deshacer una actualización interrumpida; el programa se inicia tal como está (consulte updater.log).</translation>
    </message>
    <message>
        <source>An interrupted update is finished first; the program starts again in a moment.</source>
        <translation>Primero se termina una actualización interrumpida; el programa se iniciará de nuevo en un momento.</translation>
    </message>
    <message>
        <source>The Updater cannot be started (%1); the program starts on its files as they are.</source>
        <translation>No se puede iniciar el actualizador (%1); el programa se inicia con sus archivos tal como están.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be written (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>La actualización no se aplicó: no se puede escribir en la carpeta del programa (%1). El programa se inicia con sus archivos tal como están; el registro del actualizador es %2.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be locked (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>La actualización no se aplicó: no se puede bloquear la carpeta del programa (%1). El programa se inicia con sus archivos tal como están; el registro del actualizador es %2.</translation>
    </message>
    <message>
        <source>The update was not applied: %1 is not the Updater&apos;s lock file; updates apply once it is removed. The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>La actualización no se aplicó: %1 no es el archivo de bloqueo del actualizador; las actualizaciones se aplicarán cuando se elimine. El programa se inicia con sus archivos tal como están; el registro del actualizador es %2.</translation>
    </message>
</context>
</TS>
