<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>BatchReport</name>
    <message>
        <source>the file does not exist</source>
        <translation>le fichier n&apos;existe pas</translation>
    </message>
    <message>
        <source>the file cannot be read as a picture</source>
        <translation>le fichier ne peut pas être lu comme une image</translation>
    </message>
    <message>
        <source>its result could not be written: %1</source>
        <translation>son résultat n&apos;a pas pu être écrit : %1</translation>
    </message>
    <message>
        <source>it could not be added to the document</source>
        <translation>elle n&apos;a pas pu être ajoutée au document</translation>
    </message>
    <message>
        <source>it could not be copied: %1</source>
        <translation>elle n&apos;a pas pu être copiée : %1</translation>
    </message>
    <message>
        <source>its result could not replace it: %1</source>
        <translation>son résultat n&apos;a pas pu la remplacer : %1</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>le fichier est vide</translation>
    </message>
    <message>
        <source>the picture is damaged or incomplete</source>
        <translation>l&apos;image est endommagée ou incomplète</translation>
    </message>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 n&apos;a pas pu être écrit : %2</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed:</source>
        <translation>%1 page(s) sur %2 n&apos;ont pas pu être traitées :</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>et %1 de plus</translation>
    </message>
    <message>
        <source>the picture is too large: %1 pixels</source>
        <translation>l&apos;image est trop grande : %1 pixels</translation>
    </message>
    <message>
        <source>the file&apos;s name is not valid text on this system</source>
        <translation>le nom du fichier n&apos;est pas un texte valide sur ce système</translation>
    </message>
    <message>
        <source>the file cannot be opened</source>
        <translation>impossible d&apos;ouvrir le fichier</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 a été enregistré.</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) is stored in blocks too large to read: %2 pixels</source>
        <translation>l&apos;image (%1 pixels) est stockée en blocs trop grands pour être lus : %2 pixels</translation>
    </message>
    <message>
        <source>this TIFF&apos;s layout cannot be read: %1</source>
        <translation>la structure de ce TIFF ne peut pas être lue : %1</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages and is left as it is: this job changes single pages only</source>
        <translation>c&apos;est un TIFF de %1 pages, laissé tel quel : cette opération ne modifie que des pages simples</translation>
    </message>
    <message>
        <source>the chain of its pages breaks off after page %1, so its later pages cannot be read, and it is left as it is: this job changes single pages only</source>
        <translation>la chaîne de ses pages s&apos;interrompt après la page %1, ses pages suivantes ne peuvent donc pas être lues ; laissé tel quel : cette opération ne modifie que des pages simples</translation>
    </message>
    <message>
        <source>its pages after page %1 cannot be read: the chain of its pages breaks off there</source>
        <translation>ses pages après la page %1 ne peuvent pas être lues : la chaîne de ses pages s&apos;interrompt là</translation>
    </message>
    <message>
        <source>it is a TIFF of 2 pages: page 2 is left out, as only a file&apos;s first page is converted</source>
        <translation>c&apos;est un TIFF de 2 pages : la page 2 est laissée de côté, seule la première page d&apos;un fichier étant convertie</translation>
    </message>
    <message>
        <source>it is a TIFF of %1 pages: pages 2 to %1 are left out, as only a file&apos;s first page is converted</source>
        <translation>c&apos;est un TIFF de %1 pages : les pages 2 à %1 sont laissées de côté, seule la première page d&apos;un fichier étant convertie</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1, page %2</translation>
    </message>
    <message>
        <source>the picture (%1 pixels) does not fit in the memory there is</source>
        <translation>l&apos;image (%1 pixels) ne tient pas dans la mémoire disponible</translation>
    </message>
    <message>
        <source>it could not be processed: %1</source>
        <translation>il n&apos;a pas pu être traité : %1</translation>
    </message>
    <message>
        <source>The export was stopped: %1 was saved with only the pages written before the stop (%2 of %3).</source>
        <translation>L&apos;exportation a été arrêtée : %1 a été enregistré avec les seules pages écrites avant l&apos;arrêt (%2 sur %3).</translation>
    </message>
    <message>
        <source>%1 of %2 pages could not be processed, nor could those past a break in a chain of pages:</source>
        <translation>%1 page(s) sur %2 n&apos;ont pas pu être traitées, ni celles qui suivent une rupture dans une chaîne de pages :</translation>
    </message>
    <message>
        <source>The pages past a break in a chain of pages could not be read:</source>
        <translation>Les pages qui suivent une rupture dans une chaîne de pages n&apos;ont pas pu être lues :</translation>
    </message>
    <message>
        <source>%1 of %2 pages were written without part of what their files held:</source>
        <translation>%1 pages sur %2 ont été écrites sans une partie de ce que contenaient leurs fichiers :</translation>
    </message>
    <message>
        <source>text recognition could not read it</source>
        <translation>la reconnaissance de texte n&apos;a pas pu la lire</translation>
    </message>
    <message>
        <source>text recognition cannot read a picture with a side of more than %1 pixels: this one is %2 pixels</source>
        <translation>la reconnaissance de texte ne peut pas lire une image dont un côté dépasse %1 pixels : celle-ci mesure %2 pixels</translation>
    </message>
    <message>
        <source>the picture is %1, which is not supported</source>
        <translation>l&apos;image est %1, qui n&apos;est pas pris en charge</translation>
    </message>
</context>
<context>
    <name>IAutoPreviewFrame</name>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation>Renumériser</translation>
    </message>
</context>
<context>
    <name>IBackupFrame</name>
    <message>
        <source>File backup</source>
        <translation>Sauvegarde du fichier</translation>
    </message>
    <message>
        <source>Do I need to back up the original image before editing?</source>
        <translation>Faut-il sauvegarder l&apos;image d&apos;origine avant de la modifier ?</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sauvegarder</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>Ne pas sauvegarder</translation>
    </message>
    <message>
        <source>Default selection, don&apos;t ask next time</source>
        <translation>Choix par défaut, ne plus demander</translation>
    </message>
    <message>
        <source>Backup Settings: Global Settings &gt; General &gt; Picture Editing Settings</source>
        <translation>Réglage de la sauvegarde : Paramètres généraux &gt; Général &gt; Modification des images</translation>
    </message>
</context>
<context>
    <name>IBarcodeFrame</name>
    <message>
        <source>Barcode recognition results</source>
        <translation>Résultats de la lecture des codes-barres</translation>
    </message>
    <message>
        <source>No barcode</source>
        <translation>Aucun code-barres</translation>
    </message>
    <message>
        <source>The barcode content has been saved to exce</source>
        <translation>Le contenu des codes-barres a été enregistré dans le tableur</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>Copier dans le presse-papiers</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Ouvrir le dossier</translation>
    </message>
</context>
<context>
    <name>IBatchFrame</name>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>The watermark content cannot be empty.</source>
        <translation>Le texte du filigrane ne peut pas être vide.</translation>
    </message>
    <message>
        <source>File *.pdf</source>
        <translation>Fichier *.pdf</translation>
    </message>
    <message>
        <source>File *.tif</source>
        <translation>Fichier *.tif</translation>
    </message>
    <message>
        <source>The storage location is not allowed to be the same as the current file!</source>
        <translation>L&apos;emplacement d&apos;enregistrement ne peut pas être celui du fichier actuel !</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>Traitement des fichiers terminé</translation>
    </message>
    <message>
        <source>File *.%1</source>
        <translation>Fichier *.%1</translation>
    </message>
</context>
<context>
    <name>IBoardToolBar</name>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Crayon</translation>
    </message>
    <message>
        <source>Flash pen</source>
        <translation>Surligneur</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>Formes</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Gomme</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer tout</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Épaisseur</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
</context>
<context>
    <name>ICameraControlsDialog</name>
    <message>
        <source>Exposure</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Mise au point</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Pan</source>
        <translation>Panoramique</translation>
    </message>
    <message>
        <source>Tilt</source>
        <translation>Inclinaison</translation>
    </message>
    <message>
        <source>Iris</source>
        <translation>Iris</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>White balance</source>
        <translation>Balance des blancs</translation>
    </message>
    <message>
        <source>Backlight compensation</source>
        <translation>Compensation du contre-jour</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Power line frequency</source>
        <translation>Fréquence du secteur</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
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
        <translation>Réglages de la caméra</translation>
    </message>
    <message>
        <source>This camera offers no controls.</source>
        <translation>Cette caméra n’offre aucun réglage.</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>The camera is not open.</source>
        <translation>La caméra n’est pas ouverte.</translation>
    </message>
</context>
<context>
    <name>ICameraElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Verrouiller</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>ICameraSettingFrame</name>
    <message>
        <source>Camera settings</source>
        <translation>Réglages de la caméra</translation>
    </message>
    <message>
        <source>Focus:</source>
        <translation>Mise au point :</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Exposure:</source>
        <translation>Exposition :</translation>
    </message>
    <message>
        <source>Restore default</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Luminosité :</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contraste :</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturation :</translation>
    </message>
    <message>
        <source>Camera:</source>
        <translation>Caméra :</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Résolution :</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>Rotation :</translation>
    </message>
    <message>
        <source>Flip:</source>
        <translation>Retourner :</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Échelle :</translation>
    </message>
    <message>
        <source>Left rotation</source>
        <translation>Rotation à gauche</translation>
    </message>
    <message>
        <source>Right rotation</source>
        <translation>Rotation à droite</translation>
    </message>
    <message>
        <source>Y-axis mirror</source>
        <translation>Miroir horizontal</translation>
    </message>
    <message>
        <source>X-axis mirror</source>
        <translation>Miroir vertical</translation>
    </message>
    <message>
        <source>Zoom-in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom-out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Photo Mode:</source>
        <translation>Mode photo :</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>B&amp;W</source>
        <translation>N&amp;B</translation>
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
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Sélectionner</translation>
    </message>
</context>
<context>
    <name>ICaptureWidget</name>
    <message>
        <source>Leave blank</source>
        <translation>Laisser une marge</translation>
    </message>
    <message>
        <source>Cut off</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Recadrage</translation>
    </message>
    <message>
        <source>Set baseline:</source>
        <translation>Ligne de référence :</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Cutting method:</source>
        <translation>Mode de découpe :</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Remarque :</translation>
    </message>
    <message>
        <source>This flag is used to crop all selected images</source>
        <translation>Ce repère sert à recadrer toutes les images sélectionnées</translation>
    </message>
    <message>
        <source>This dotted line indicates that it is only used to crop the current image</source>
        <translation>Ce pointillé indique qu&apos;il ne sert qu&apos;à recadrer l&apos;image actuelle</translation>
    </message>
</context>
<context>
    <name>IColorDialog</name>
    <message>
        <source>Select color</source>
        <translation>Choisir une couleur</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Sélectionner</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>IColorFrame</name>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
</context>
<context>
    <name>IColorPalette</name>
    <message>
        <source>Red</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
</context>
<context>
    <name>ICommonTextElementFrame</name>
    <message>
        <source>Lock</source>
        <translation>Verrouiller</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>ICompareWidget</name>
    <message>
        <source>Import File</source>
        <translation>Importer un fichier</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraFrame</name>
    <message>
        <source>Continuous shooting</source>
        <translation>Prise de vue en rafale</translation>
    </message>
    <message>
        <source>A total of continuous</source>
        <translation>Total de la rafale :</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>photo(s)</translation>
    </message>
    <message>
        <source>Determine if a pdf file needs to be composited</source>
        <translation>Indiquez s&apos;il faut assembler un fichier PDF</translation>
    </message>
    <message>
        <source>Or just exit continuous mode!</source>
        <translation>Ou simplement quitter le mode rafale !</translation>
    </message>
    <message>
        <source>Composite PDF file and exit</source>
        <translation>Assembler le PDF et quitter</translation>
    </message>
    <message>
        <source>Exit continuous</source>
        <translation>Quitter la rafale</translation>
    </message>
</context>
<context>
    <name>IContinuousCameraSettingFrame</name>
    <message>
        <source>Continuous settings</source>
        <translation>Réglages de la rafale</translation>
    </message>
    <message>
        <source>Continuous Number:</source>
        <translation>Nombre de photos :</translation>
    </message>
    <message>
        <source>Time interval:</source>
        <translation>Intervalle :</translation>
    </message>
    <message>
        <source>Start continuous</source>
        <translation>Démarrer la rafale</translation>
    </message>
    <message>
        <source>Please enter quantity and interval</source>
        <translation>Saisissez le nombre et l&apos;intervalle</translation>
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
        <translation>Centré</translation>
    </message>
    <message>
        <source>Adaptive</source>
        <translation>Ajusté</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Sans compression</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Conversion de format</translation>
    </message>
    <message>
        <source>Select format</source>
        <translation>Choisir le format</translation>
    </message>
    <message>
        <source>Export dimensions</source>
        <translation>Dimensions d&apos;exportation</translation>
    </message>
    <message>
        <source>Compression mode</source>
        <translation>Mode de compression</translation>
    </message>
</context>
<context>
    <name>IDCardFrame</name>
    <message>
        <source>ID card information read</source>
        <translation>Lecture de la carte d&apos;identité</translation>
    </message>
    <message>
        <source>People&apos;s Republic of China resident identity card</source>
        <translation>Carte d&apos;identité de résident de la République populaire de Chine</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Recto</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>Sexe :</translation>
    </message>
    <message>
        <source>Nation:</source>
        <translation>Ethnie :</translation>
    </message>
    <message>
        <source>Birthday:</source>
        <translation>Date de naissance :</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Année</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Mois</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Adresse :</translation>
    </message>
    <message>
        <source>ID card number:</source>
        <translation>N° de la carte :</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Verso</translation>
    </message>
    <message>
        <source>Agency:</source>
        <translation>Autorité de délivrance :</translation>
    </message>
    <message>
        <source>Validity period:</source>
        <translation>Période de validité :</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Enregistrer l&apos;image</translation>
    </message>
    <message>
        <source>Export information</source>
        <translation>Exporter les informations</translation>
    </message>
    <message>
        <source>Name,Sex,Nation,Birthday,Address,ID card number,Agency,Validity period</source>
        <translation>Nom,Sexe,Ethnie,Date de naissance,Adresse,N° de la carte,Autorité de délivrance,Période de validité</translation>
    </message>
    <message>
        <source>Export was successful</source>
        <translation>Exportation réussie</translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation>Échec de l&apos;exportation</translation>
    </message>
</context>
<context>
    <name>IDocScan</name>
    <message>
        <source>Single scan</source>
        <translation>Numérisation unique</translation>
    </message>
    <message>
        <source>Timing scan</source>
        <translation>Numérisation programmée</translation>
    </message>
    <message>
        <source>Auto scan</source>
        <translation>Numérisation automatique</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Aucun appareil trouvé, vérifiez sa connexion...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Fonction non prise en charge par cet appareil...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Échec de la lecture du code-barres...</translation>
    </message>
</context>
<context>
    <name>IDocScanLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Mode couleur</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>B/W</source>
        <translation>N/B</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Tampon</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Mode de numérisation</translation>
    </message>
    <message>
        <source>Single page mode</source>
        <translation>Mode page unique</translation>
    </message>
    <message>
        <source>Auto hole filling</source>
        <translation>Bouchage automatique des trous</translation>
    </message>
    <message>
        <source>Remove black border</source>
        <translation>Supprimer la bordure noire</translation>
    </message>
    <message>
        <source>Preview after scanning</source>
        <translation>Aperçu après numérisation</translation>
    </message>
    <message>
        <source>Book mode</source>
        <translation>Mode livre</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Rogner les bords</translation>
    </message>
    <message>
        <source>Finger cots</source>
        <translation>Suppression des doigts</translation>
    </message>
    <message>
        <source>Ancient book</source>
        <translation>Livre ancien</translation>
    </message>
    <message>
        <source>Remove blank page</source>
        <translation>Supprimer les pages blanches</translation>
    </message>
    <message>
        <source>Card mode</source>
        <translation>Mode carte</translation>
    </message>
    <message>
        <source>Up and down</source>
        <translation>Haut et bas</translation>
    </message>
    <message>
        <source>Left and right</source>
        <translation>Gauche et droite</translation>
    </message>
    <message>
        <source>Manual select mode</source>
        <translation>Mode sélection manuelle</translation>
    </message>
    <message>
        <source>Multi-target auto edging</source>
        <translation>Détourage multi-objets</translation>
    </message>
    <message>
        <source>Code scan mode</source>
        <translation>Mode lecture de codes</translation>
    </message>
    <message>
        <source>Original mode</source>
        <translation>Mode original</translation>
    </message>
    <message>
        <source>Camera Settings</source>
        <translation>Réglages de la caméra</translation>
    </message>
</context>
<context>
    <name>IDoccamera</name>
    <message>
        <source>More settings</source>
        <translation>Plus de réglages</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Prendre une photo</translation>
    </message>
    <message>
        <source>Continuous shooting</source>
        <translation>Prise de vue en rafale</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>Plus de fonctions</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Pièce d&apos;identité</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Aucun appareil trouvé, vérifiez sa connexion...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Impossible d&apos;ouvrir l&apos;appareil, vérifiez-le...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Impossible de régler les paramètres de l&apos;appareil, vérifiez-le...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device....</source>
        <translation>Impossible d&apos;ouvrir l&apos;aperçu de l&apos;appareil, vérifiez-le...</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Arrêter la rafale</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Suspendre la rafale</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Reprendre la rafale</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Vous êtes en mode rafale</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Arrêter l&apos;enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Suspendre l&apos;enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Reprendre l&apos;enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>You are in screen recording mode</source>
        <translation>Vous êtes en mode enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>Aucune image produite après le traitement...</translation>
    </message>
    <message>
        <source>Barcode recognition failed...</source>
        <translation>Échec de la lecture du code-barres...</translation>
    </message>
    <message>
        <source>ID card read failed...</source>
        <translation>Échec de la lecture de la carte d&apos;identité...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>Fichier PDF enregistré !</translation>
    </message>
</context>
<context>
    <name>IDoccameraItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Placez votre pièce d&apos;identité recto vers le haut et poursuivez la numérisation</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Placez votre pièce d&apos;identité verso vers le haut et poursuivez la numérisation</translation>
    </message>
    <message>
        <source>Please put the ID card into the card reader slot</source>
        <translation>Insérez la carte d&apos;identité dans le lecteur</translation>
    </message>
    <message>
        <source>Please manually select the scanning area</source>
        <translation>Sélectionnez manuellement la zone à numériser</translation>
    </message>
</context>
<context>
    <name>IDoccameraLeftbar</name>
    <message>
        <source>Original image</source>
        <translation>Image d&apos;origine</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Détourage automatique</translation>
    </message>
    <message>
        <source>Multi‑target edging</source>
        <translation>Détourage multi‑objets</translation>
    </message>
    <message>
        <source>Manual mode</source>
        <translation>Mode manuel</translation>
    </message>
    <message>
        <source>Auto focus</source>
        <translation>Mise au point automatique</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Correction de l&apos;image</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Caméra secondaire</translation>
    </message>
</context>
<context>
    <name>IDoccameraList</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Invert</source>
        <translation>Inverser</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer tout</translation>
    </message>
    <message>
        <source>Are you sure to delete the selected file?</source>
        <translation>Voulez-vous vraiment supprimer le fichier sélectionné ?</translation>
    </message>
</context>
<context>
    <name>IDoccameraParameter</name>
    <message>
        <source>Brightness:</source>
        <translation>Luminosité :</translation>
    </message>
    <message>
        <source>Contrast:</source>
        <translation>Contraste :</translation>
    </message>
    <message>
        <source>Saturation:</source>
        <translation>Saturation :</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Par défaut</translation>
    </message>
</context>
<context>
    <name>IDoccameraPopupbar</name>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Stamp</source>
        <translation>Tampon</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>Noir et blanc</translation>
    </message>
    <message>
        <source>Grayscale</source>
        <translation>Niveaux de gris</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Sans bords noirs</translation>
    </message>
    <message>
        <source>Remove background color</source>
        <translation>Sans couleur de fond</translation>
    </message>
    <message>
        <source>Barcode&amp;QR code</source>
        <translation>Code-barres et QR code</translation>
    </message>
    <message>
        <source>ID card reader</source>
        <translation>Lecteur de carte d&apos;identité</translation>
    </message>
</context>
<context>
    <name>IDocument</name>
    <message>
        <source>Please select the list file on the left first</source>
        <translation>Sélectionnez d&apos;abord un fichier dans la liste de gauche</translation>
    </message>
    <message>
        <source>Files List</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Books List</source>
        <translation>Livres</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Supprimer les fichiers</translation>
    </message>
    <message>
        <source>Check All/Inverse</source>
        <translation>Tout cocher/inverser</translation>
    </message>
    <message>
        <source>Check Left All/Inverse</source>
        <translation>Cocher toutes les pages de gauche/inverser</translation>
    </message>
    <message>
        <source>Check Right All/Inverse</source>
        <translation>Cocher toutes les pages de droite/inverser</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Importer un fichier</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this file?</source>
        <translation>Voulez-vous vraiment supprimer ce fichier ?</translation>
    </message>
    <message>
        <source>%1 of %2 pictures could not be backed up to %3.</source>
        <translation>%1 image(s) sur %2 n&apos;ont pas pu être sauvegardées dans %3.</translation>
    </message>
    <message>
        <source>The backup is successful. Open the backup directory?</source>
        <translation>Sauvegarde réussie. Ouvrir le dossier de sauvegarde ?</translation>
    </message>
    <message>
        <source>The backup is successful</source>
        <translation>Sauvegarde réussie</translation>
    </message>
    <message>
        <source>Batch Print</source>
        <translation>Impression par lot</translation>
    </message>
    <message>
        <source>No more pages can be inserted after this page.</source>
        <translation>Impossible d&apos;insérer d&apos;autres pages après celle-ci.</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>Le fichier %1 existe déjà.</translation>
    </message>
    <message>
        <source>The file could not be replaced.</source>
        <translation>Impossible de remplacer le fichier.</translation>
    </message>
    <message>
        <source>These files could not be inserted: %1</source>
        <translation>Impossible d&apos;insérer ces fichiers : %1</translation>
    </message>
    <message>
        <source>Nothing is printed: none of the pages can be read.</source>
        <translation>Rien n&apos;est imprimé : aucune des pages ne peut être lue.</translation>
    </message>
    <message>
        <source>Pages that cannot be read are left out of the print.</source>
        <translation>Les pages illisibles sont exclues de l&apos;impression.</translation>
    </message>
    <message>
        <source>%1 - %2 pages</source>
        <translation>%1 - %2 pages</translation>
    </message>
    <message>
        <source>Of a TIFF of several pages only the first page is printed:</source>
        <translation>D&apos;un TIFF de plusieurs pages, seule la première page est imprimée :</translation>
    </message>
</context>
<context>
    <name>IDocumentName</name>
    <message>
        <source>&quot;%1&quot; is only a suffix. Please enter a file name.</source>
        <translation>« %1 » n&apos;est qu&apos;une extension. Veuillez saisir un nom de fichier.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder. Please enter a file name.</source>
        <translation>« %1 » est un dossier. Veuillez saisir un nom de fichier.</translation>
    </message>
    <message>
        <source>The file %1 already exists. Replace it?</source>
        <translation>Le fichier %1 existe déjà. Le remplacer ?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file name. Please enter a file name.</source>
        <translation>« %1 » n&apos;est pas un nom de fichier. Veuillez saisir un nom de fichier.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ends with a dot or a space. Please enter the name without it.</source>
        <translation>« %1 » se termine par un point ou une espace. Veuillez saisir le nom sans eux à la fin.</translation>
    </message>
    <message>
        <source>The file name is too long: this folder takes names of at most %1 bytes, and this one takes %2. Please enter a shorter name.</source>
        <translation>Le nom de fichier est trop long : ce dossier accepte des noms d&apos;au plus %1 octets, celui-ci en occupe %2. Veuillez saisir un nom plus court.</translation>
    </message>
    <message>
        <source>The name holds a line break or another control character. Please enter the name without it.</source>
        <translation>Le nom contient un saut de ligne ou un autre caractère de contrôle. Veuillez saisir le nom sans lui.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Please choose a folder that exists.</source>
        <translation>Le dossier %1 n&apos;existe pas. Veuillez choisir un dossier existant.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a path, not a name: a file name cannot hold &quot;/&quot;. Please enter the name without it.</source>
        <translation>« %1 » est un chemin, pas un nom : un nom de fichier ne peut pas contenir « / ». Veuillez saisir le nom sans elle.</translation>
    </message>
</context>
<context>
    <name>IEditTitle</name>
    <message>
        <source>Website</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>File Processing</source>
        <translation>Traitement des fichiers</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Scanner de livres</translation>
    </message>
    <message>
        <source>Document Camera</source>
        <translation>Caméra de documents</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Scanner-caméra</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Scanner</translation>
    </message>
    <message>
        <source>Screen recording mode</source>
        <translation>Mode enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>Continuous shooting mode</source>
        <translation>Mode rafale</translation>
    </message>
    <message>
        <source>Timelapse mode</source>
        <translation>Mode time-lapse</translation>
    </message>
    <message>
        <source>Automatic scanning mode</source>
        <translation>Mode numérisation automatique</translation>
    </message>
</context>
<context>
    <name>IEraseFrame</name>
    <message>
        <source>Eraser:</source>
        <translation>Gomme :</translation>
    </message>
</context>
<context>
    <name>IFFmpegApi</name>
    <message>
        <source>Failed to open input stream device</source>
        <translation>Impossible d&apos;ouvrir le périphérique d&apos;entrée</translation>
    </message>
    <message>
        <source>Initialization output failed</source>
        <translation>Échec de l&apos;initialisation de la sortie</translation>
    </message>
</context>
<context>
    <name>IFigureFrame</name>
    <message>
        <source>Straight line</source>
        <translation>Ligne droite</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>Cercle</translation>
    </message>
    <message>
        <source>Oval</source>
        <translation>Ovale</translation>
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
        <translation>Flèche</translation>
    </message>
</context>
<context>
    <name>IFilterWidget</name>
    <message>
        <source>Color mode</source>
        <translation>Mode couleur</translation>
    </message>
    <message>
        <source>Color Mode</source>
        <translation>Mode couleur</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>Mode N&amp;B</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Mode niveaux de gris</translation>
    </message>
    <message>
        <source>Stamp Seal Mode</source>
        <translation>Mode tampon</translation>
    </message>
    <message>
        <source>Anti-counterfeiting</source>
        <translation>Anti-contrefaçon</translation>
    </message>
</context>
<context>
    <name>IFirmwareUpgrader</name>
    <message>
        <source>Idle</source>
        <translation>Inactif</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Vérification</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Downloading</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>Contrôle</translation>
    </message>
    <message>
        <source>Burning</source>
        <translation>Flashage</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>Redémarrage</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Device info is invalid, please call setDeviceInfo() first</source>
        <translation>Informations sur l&apos;appareil non valides, appelez d&apos;abord setDeviceInfo()</translation>
    </message>
    <message>
        <source>Failed to download version.json: %1</source>
        <translation>Échec du téléchargement de version.json : %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>L&apos;adresse de mise à jour doit utiliser HTTPS</translation>
    </message>
    <message>
        <source>Downloaded version.json is empty</source>
        <translation>Le fichier version.json téléchargé est vide</translation>
    </message>
    <message>
        <source>HTTP error: %1</source>
        <translation>Erreur HTTP : %1</translation>
    </message>
    <message>
        <source>JSON parsing failed: %1</source>
        <translation>Échec de l&apos;analyse JSON : %1</translation>
    </message>
    <message>
        <source>version.json root is not an object</source>
        <translation>La racine de version.json n&apos;est pas un objet</translation>
    </message>
    <message>
        <source>version.json missing &apos;devices&apos; array</source>
        <translation>Le tableau &apos;devices&apos; manque dans version.json</translation>
    </message>
    <message>
        <source>No matching device found: %1 VID=%2, PID=%3, HW=%4</source>
        <translation>Aucun appareil correspondant : %1 VID=%2, PID=%3, HW=%4</translation>
    </message>
    <message>
        <source>Current state does not allow upgrade: %1</source>
        <translation>L&apos;état actuel ne permet pas la mise à niveau : %1</translation>
    </message>
    <message>
        <source>Cannot save file: %1</source>
        <translation>Impossible d&apos;enregistrer le fichier : %1</translation>
    </message>
    <message>
        <source>Failed to download firmware: %1</source>
        <translation>Échec du téléchargement du micrologiciel : %1</translation>
    </message>
    <message>
        <source>Downloaded firmware file is empty</source>
        <translation>Le micrologiciel téléchargé est vide</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404). Please check if the firmware has been uploaded.</source>
        <translation>Micrologiciel introuvable sur le serveur (HTTP 404). Vérifiez qu&apos;il a bien été mis en ligne.</translation>
    </message>
    <message>
        <source>Access denied to firmware file (HTTP 403).</source>
        <translation>Accès au micrologiciel refusé (HTTP 403).</translation>
    </message>
    <message>
        <source>Firmware download failed, HTTP: %1</source>
        <translation>Échec du téléchargement du micrologiciel, HTTP : %1</translation>
    </message>
    <message>
        <source>Cannot open file for verification: %1</source>
        <translation>Impossible d&apos;ouvrir le fichier pour le contrôle : %1</translation>
    </message>
    <message>
        <source>MD5 calculation failed</source>
        <translation>Échec du calcul MD5</translation>
    </message>
    <message>
        <source>MD5 verification failed
Expected: %1
Actual: %2</source>
        <translation>Échec du contrôle MD5
Attendu : %1
Obtenu : %2</translation>
    </message>
    <message>
        <source>Firmware upgrade completed successfully!</source>
        <translation>Mise à niveau du micrologiciel réussie !</translation>
    </message>
    <message>
        <source>Failed to start burn</source>
        <translation>Impossible de lancer le flashage</translation>
    </message>
    <message>
        <source>Unknown network error</source>
        <translation>Erreur réseau inconnue</translation>
    </message>
    <message>
        <source>Firmware file not found on server (HTTP 404).</source>
        <translation>Micrologiciel introuvable sur le serveur (HTTP 404).</translation>
    </message>
    <message>
        <source>Download version.json timeout</source>
        <translation>Délai dépassé pour le téléchargement de version.json</translation>
    </message>
    <message>
        <source>Download firmware timeout</source>
        <translation>Délai dépassé pour le téléchargement du micrologiciel</translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation>Délai de l&apos;opération dépassé</translation>
    </message>
    <message>
        <source>%1 (retried %2 times)</source>
        <translation>%1 (nouvelles tentatives : %2)</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Hôte %1 introuvable</translation>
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
        <translation>Exporter</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>Format convert</source>
        <translation>Conversion de format</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Image compression</source>
        <translation>Compression d&apos;image</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Image processing</source>
        <translation>Traitement d&apos;image</translation>
    </message>
    <message>
        <source>Color mode</source>
        <translation>Mode couleur</translation>
    </message>
    <message>
        <source>Color balance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>Holes filling</source>
        <translation>Bouchage des trous</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Filigrane</translation>
    </message>
    <message>
        <source>e-Signature</source>
        <translation>Signature électronique</translation>
    </message>
    <message>
        <source>Size adjusment</source>
        <translation>Ajustement de la taille</translation>
    </message>
    <message>
        <source>Image crop</source>
        <translation>Recadrage</translation>
    </message>
    <message>
        <source>Image rotate</source>
        <translation>Rotation d&apos;image</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Taille uniforme</translation>
    </message>
    <message>
        <source>AI assistant</source>
        <translation>Assistant IA</translation>
    </message>
</context>
<context>
    <name>IHotkeySetting</name>
    <message>
        <source>Please enter the new shortcut directly on the keyboard</source>
        <translation>Appuyez directement sur le nouveau raccourci au clavier</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
</context>
<context>
    <name>IImageTansformThread</name>
    <message>
        <source>the page format has no size</source>
        <translation>le format de page n&apos;a pas de taille</translation>
    </message>
    <message>
        <source>the naming rule is incomplete</source>
        <translation>la règle de nommage est incomplète</translation>
    </message>
    <message>
        <source>%1 already exists</source>
        <translation>%1 existe déjà</translation>
    </message>
    <message>
        <source>the PDF writer could not start</source>
        <translation>l&apos;écriture du PDF n&apos;a pas pu démarrer</translation>
    </message>
    <message>
        <source>none of its pages could be read</source>
        <translation>aucune de ses pages n&apos;a pu être lue</translation>
    </message>
    <message>
        <source>the TIF writer failed</source>
        <translation>l&apos;écriture du TIF a échoué</translation>
    </message>
    <message>
        <source>the OFD package could not be made</source>
        <translation>le paquet OFD n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>the picture cannot be encoded</source>
        <translation>l&apos;image ne peut pas être encodée</translation>
    </message>
    <message>
        <source>the file number cannot be stored in the settings file</source>
        <translation>le numéro de fichier ne peut pas être enregistré dans le fichier de configuration</translation>
    </message>
    <message>
        <source>the PDF writer failed</source>
        <translation>l&apos;écriture du PDF a échoué</translation>
    </message>
    <message>
        <source>there is not enough memory for it</source>
        <translation>la mémoire ne suffit pas</translation>
    </message>
    <message>
        <source>a page with a side of 32767 pixels or more can only be turned by quarter turns</source>
        <translation>une page dont un côté mesure 32767 pixels ou plus ne peut être tournée que par quarts de tour</translation>
    </message>
</context>
<context>
    <name>IImgListItem</name>
    <message>
        <source>Replacement Scan</source>
        <translation>Remplacer par numérisation</translation>
    </message>
    <message>
        <source>Scan Insertion</source>
        <translation>Insérer une numérisation</translation>
    </message>
    <message>
        <source>File Replacement</source>
        <translation>Remplacer par un fichier</translation>
    </message>
    <message>
        <source>File Insertion</source>
        <translation>Insérer un fichier</translation>
    </message>
</context>
<context>
    <name>IJumpFrame</name>
    <message>
        <source>Scan type switch</source>
        <translation>Changer de type de numérisation</translation>
    </message>
    <message>
        <source>Please select the scan type.</source>
        <translation>Choisissez le type de numérisation.</translation>
    </message>
    <message>
        <source>Camera Scanner</source>
        <translation>Scanner-caméra</translation>
    </message>
    <message>
        <source>Book Scanner</source>
        <translation>Scanner de livres</translation>
    </message>
</context>
<context>
    <name>IMagnifierFrame</name>
    <message>
        <source>Magnifier</source>
        <translation>Loupe</translation>
    </message>
</context>
<context>
    <name>IMsgBox</name>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>IOTA</name>
    <message>
        <source>No device detected, please check the USB connection.</source>
        <translation>Aucun appareil détecté, vérifiez la connexion USB.</translation>
    </message>
    <message>
        <source>Your device firmware is already up to date.</source>
        <translation>Le micrologiciel de l&apos;appareil est déjà à jour.</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Device Name:      %1
Hardware Version: %2  -&gt;  %3
Firmware Version: %4  -&gt;  %5

Release Notes:
%6</source>
        <translation>Appareil :         %1
Version matérielle : %2  -&gt;  %3
Version du micrologiciel : %4  -&gt;  %5

Notes de version :
%6</translation>
    </message>
    <message>
        <source>Firmware upgrade successful! The device is now rebooting. Please wait a moment before reconnecting.</source>
        <translation>Mise à niveau du micrologiciel réussie ! L&apos;appareil redémarre ; patientez un instant avant de le reconnecter.</translation>
    </message>
    <message>
        <source>Your software is already up to date.</source>
        <translation>Le logiciel est déjà à jour.</translation>
    </message>
    <message>
        <source>The update has been downloaded. The application will restart to apply the changes.</source>
        <translation>La mise à jour a été téléchargée. L&apos;application va redémarrer pour l&apos;appliquer.</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>Recherche de mises à jour...</translation>
    </message>
</context>
<context>
    <name>IOcrEngine</name>
    <message>
        <source>Error while loading ABBYY FineReader Engine</source>
        <translation>Erreur au chargement d&apos;ABBYY FineReader Engine</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>The file %1 could not be created (%2).</source>
        <translation>Le fichier %1 n&apos;a pas pu être créé (%2).</translation>
    </message>
    <message>
        <source>The file %1 could not be written (%2).</source>
        <translation>Le fichier %1 n&apos;a pas pu être écrit (%2).</translation>
    </message>
    <message>
        <source>The recognition data for %1 is not installed.</source>
        <translation>Les données de reconnaissance pour %1 ne sont pas installées.</translation>
    </message>
    <message>
        <source>The recognition data folder %1 does not exist.</source>
        <translation>Le dossier de données de reconnaissance %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The picture %1 could not be read.</source>
        <translation>L&apos;image %1 n&apos;a pas pu être lue.</translation>
    </message>
</context>
<context>
    <name>IOcrFrame</name>
    <message>
        <source>Text recognition</source>
        <translation>Reconnaissance de texte</translation>
    </message>
    <message>
        <source>Currently selected language:</source>
        <translation>Langue sélectionnée :</translation>
    </message>
    <message>
        <source>Please select language:</source>
        <translation>Choisissez la langue :</translation>
    </message>
    <message>
        <source>Export file type:</source>
        <translation>Type de fichier :</translation>
    </message>
    <message>
        <source>Generate progress:</source>
        <translation>Progression :</translation>
    </message>
    <message>
        <source>Start OCR</source>
        <translation>Lancer l&apos;OCR</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>Choisissez d&apos;abord une langue !</translation>
    </message>
    <message>
        <source>File Processing Done</source>
        <translation>Traitement des fichiers terminé</translation>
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
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Export format:</source>
        <translation>Format d&apos;exportation :</translation>
    </message>
    <message>
        <source>Please select a language first!</source>
        <translation>Choisissez d&apos;abord une langue !</translation>
    </message>
</context>
<context>
    <name>IOnlineProgressFrame</name>
    <message>
        <source>Online Upgrade</source>
        <translation>Mise à niveau en ligne</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Firmware Online Upgrade</source>
        <translation>Mise à niveau en ligne du micrologiciel</translation>
    </message>
    <message>
        <source>Software Online Upgrade</source>
        <translation>Mise à niveau en ligne du logiciel</translation>
    </message>
    <message>
        <source>During the upgrade process, please do not power off, close the software, or unplug the device.</source>
        <translation>Pendant la mise à niveau, n&apos;éteignez pas l&apos;ordinateur, ne fermez pas le logiciel et ne débranchez pas l&apos;appareil.</translation>
    </message>
    <message>
        <source>During the update process, please do not power off or close the software.</source>
        <translation>Pendant la mise à jour, n&apos;éteignez pas l&apos;ordinateur et ne fermez pas le logiciel.</translation>
    </message>
    <message>
        <source>Firmware upgrade is in progress and cannot be canceled.</source>
        <translation>La mise à niveau du micrologiciel est en cours et ne peut pas être annulée.</translation>
    </message>
</context>
<context>
    <name>IOutputRows</name>
    <message>
        <source>File name:</source>
        <translation>Nom du fichier :</translation>
    </message>
    <message>
        <source>Storage path:</source>
        <translation>Emplacement :</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Changer de dossier</translation>
    </message>
    <message>
        <source>Open directory</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>Confirmer la modification ?</translation>
    </message>
</context>
<context>
    <name>IParameterWidget</name>
    <message>
        <source>Color balance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Netteté</translation>
    </message>
</context>
<context>
    <name>IPdfFrame</name>
    <message>
        <source>PDF Generator</source>
        <translation>Générateur PDF</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>Fichier PDF enregistré !</translation>
    </message>
    <message>
        <source>The PDF file could not be saved!</source>
        <translation>Impossible d&apos;enregistrer le fichier PDF !</translation>
    </message>
    <message>
        <source>TIF Generator</source>
        <translation>Générateur TIF</translation>
    </message>
    <message>
        <source>TIF file saved successfully!</source>
        <translation>Fichier TIF enregistré !</translation>
    </message>
    <message>
        <source>The TIF file could not be saved!</source>
        <translation>Impossible d&apos;enregistrer le fichier TIF !</translation>
    </message>
    <message>
        <source>OFD Generator</source>
        <translation>Générateur OFD</translation>
    </message>
    <message>
        <source>OFD file saved successfully!</source>
        <translation>Fichier OFD enregistré !</translation>
    </message>
    <message>
        <source>The OFD file could not be saved!</source>
        <translation>Impossible d&apos;enregistrer le fichier OFD !</translation>
    </message>
    <message>
        <source>Add picture</source>
        <translation>Ajouter une image</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>En premier</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>En dernier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer tout</translation>
    </message>
    <message>
        <source>Reverse order</source>
        <translation>Inverser l&apos;ordre</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>N°</translation>
    </message>
    <message>
        <source>Image file</source>
        <translation>Fichier image</translation>
    </message>
    <message>
        <source>Export picture mode:</source>
        <translation>Mode d&apos;exportation des images :</translation>
    </message>
    <message>
        <source>Original size</source>
        <translation>Taille d&apos;origine</translation>
    </message>
    <message>
        <source>Equivalently centered</source>
        <translation>Centré proportionnellement</translation>
    </message>
    <message>
        <source>Adaptive size</source>
        <translation>Taille ajustée</translation>
    </message>
    <message>
        <source>Compress mode:</source>
        <translation>Mode de compression :</translation>
    </message>
    <message>
        <source>No compression</source>
        <translation>Sans compression</translation>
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
        <translation>Progression :</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Picture Preview</source>
        <translation>Aperçu de l&apos;image</translation>
    </message>
    <message>
        <source>Import File</source>
        <translation>Importer un fichier</translation>
    </message>
    <message>
        <source>Please add a picture first</source>
        <translation>Ajoutez d&apos;abord une image</translation>
    </message>
    <message>
        <source>%1 was saved.</source>
        <translation>%1 a été enregistré.</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 n&apos;a pas été enregistré.</translation>
    </message>
</context>
<context>
    <name>IPopupButton</name>
    <message>
        <source>Thumbnail</source>
        <translation>Miniatures</translation>
    </message>
</context>
<context>
    <name>IRecordVideoFrame</name>
    <message>
        <source>Exit recording</source>
        <translation>Quitter l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Complete screen recording</source>
        <translation>Terminer l&apos;enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>Do you want to open the screen recording file directory?</source>
        <translation>Voulez-vous ouvrir le dossier des enregistrements d&apos;écran ?</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Ouvrir le dossier</translation>
    </message>
</context>
<context>
    <name>IRenameWidget</name>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Naming rules:</source>
        <translation>Règle de nommage :</translation>
    </message>
    <message>
        <source>Prefix+Number</source>
        <translation>Préfixe+numéro</translation>
    </message>
    <message>
        <source>Prefix:</source>
        <translation>Préfixe :</translation>
    </message>
    <message>
        <source>No more than 5 characters, can be empty, cannot end with a number or space</source>
        <translation>5 caractères au plus, peut être vide, ne peut pas finir par un chiffre ou une espace</translation>
    </message>
    <message>
        <source>Number length:</source>
        <translation>Longueur du numéro :</translation>
    </message>
    <message>
        <source>Number start:</source>
        <translation>Numéro de départ :</translation>
    </message>
    <message>
        <source>Number increment:</source>
        <translation>Incrément :</translation>
    </message>
    <message>
        <source>File rename preview:</source>
        <translation>Aperçu du renommage :</translation>
    </message>
</context>
<context>
    <name>IReplacingFile</name>
    <message>
        <source>nothing was written</source>
        <translation>rien n&apos;a été écrit</translation>
    </message>
</context>
<context>
    <name>IRotateWidget</name>
    <message>
        <source>Image rotate</source>
        <translation>Rotation d&apos;image</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>Aucun changement</translation>
    </message>
    <message>
        <source>90º CW Rotation</source>
        <translation>Rotation de 90° horaire</translation>
    </message>
    <message>
        <source>90º CCW Rotation</source>
        <translation>Rotation de 90° antihoraire</translation>
    </message>
    <message>
        <source>180° Rotation</source>
        <translation>Rotation de 180°</translation>
    </message>
    <message>
        <source>Flip Vertically</source>
        <translation>Retourner verticalement</translation>
    </message>
    <message>
        <source>Flip Horizontally</source>
        <translation>Retourner horizontalement</translation>
    </message>
    <message>
        <source>Fine adjust</source>
        <translation>Réglage fin</translation>
    </message>
</context>
<context>
    <name>IScanner</name>
    <message>
        <source>Take Pictures</source>
        <translation>Prendre une photo</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Impossible d&apos;ouvrir l&apos;appareil, vérifiez-le...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Impossible de régler les paramètres de l&apos;appareil, vérifiez-le...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>Impossible d&apos;ouvrir l&apos;aperçu de l&apos;appareil, vérifiez-le...</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Arrêter la rafale</translation>
    </message>
    <message>
        <source>Stop automatic scanning</source>
        <translation>Arrêter la numérisation automatique</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Suspendre la rafale</translation>
    </message>
    <message>
        <source>Pause automatic scanning</source>
        <translation>Suspendre la numérisation automatique</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Reprendre la rafale</translation>
    </message>
    <message>
        <source>Resume automatic scanning</source>
        <translation>Reprendre la numérisation automatique</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Vous êtes en mode rafale</translation>
    </message>
    <message>
        <source>You have entered automatic scanning mode</source>
        <translation>Vous êtes passé en mode numérisation automatique</translation>
    </message>
    <message>
        <source>The scan failed...</source>
        <translation>La numérisation a échoué...</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>Aucune image produite après le traitement...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>Fichier PDF enregistré !</translation>
    </message>
    <message>
        <source>Scan Settings</source>
        <translation>Réglages de numérisation</translation>
    </message>
    <message>
        <source>Scan Mode</source>
        <translation>Mode de numérisation</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Aucun appareil trouvé, vérifiez sa connexion...</translation>
    </message>
    <message>
        <source>Feature not supported on this device...</source>
        <translation>Fonction non prise en charge par cet appareil...</translation>
    </message>
    <message>
        <source>The scanner&apos;s lights and laser cannot be driven: this system shows no roll control for the camera. Install the rule with &quot;sudo make install-udev-rule&quot; (README, Cameras).</source>
        <translation>Impossible de commander les lumières et le laser du scanner : ce système n&apos;affiche pas le contrôle de rotation de la caméra. Installez la règle avec « sudo make install-udev-rule » (README, Cameras).</translation>
    </message>
</context>
<context>
    <name>IScannerItem</name>
    <message>
        <source>Please place your identification card face up and continue scanning</source>
        <translation>Placez votre pièce d&apos;identité recto vers le haut et poursuivez la numérisation</translation>
    </message>
    <message>
        <source>Please place your identification card face down and continue scanning</source>
        <translation>Placez votre pièce d&apos;identité verso vers le haut et poursuivez la numérisation</translation>
    </message>
    <message>
        <source>Documents within the area will be split</source>
        <translation>Les documents de cette zone seront séparés</translation>
    </message>
    <message>
        <source>Please manually box the area</source>
        <translation>Encadrez la zone manuellement</translation>
    </message>
</context>
<context>
    <name>IScannerLeftBar</name>
    <message>
        <source>Color Mode</source>
        <translation>Mode couleur</translation>
    </message>
    <message>
        <source>Stamp Mode</source>
        <translation>Mode tampon</translation>
    </message>
    <message>
        <source>B&amp;W Mode</source>
        <translation>Mode N&amp;B</translation>
    </message>
    <message>
        <source>Gray Mode</source>
        <translation>Mode niveaux de gris</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Mode document</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Mode livre</translation>
    </message>
    <message>
        <source>Manual Mode</source>
        <translation>Mode manuel</translation>
    </message>
    <message>
        <source>Certificate Mode</source>
        <translation>Mode pièce d&apos;identité</translation>
    </message>
    <message>
        <source>Original Mode</source>
        <translation>Mode original</translation>
    </message>
</context>
<context>
    <name>IScannerPopupbar</name>
    <message>
        <source>Manual Scan</source>
        <translation>Numérisation manuelle</translation>
    </message>
    <message>
        <source>Auto Scan</source>
        <translation>Numérisation automatique</translation>
    </message>
    <message>
        <source>Continuous Scan</source>
        <translation>Numérisation continue</translation>
    </message>
</context>
<context>
    <name>IScannerSettingFrame</name>
    <message>
        <source>Resolution Setting</source>
        <translation>Réglage de la résolution</translation>
    </message>
    <message>
        <source>Book Mode</source>
        <translation>Mode livre</translation>
    </message>
    <message>
        <source>Delete blank pages</source>
        <translation>Supprimer les pages blanches</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Rogner les bords</translation>
    </message>
    <message>
        <source>Auto paging left and right</source>
        <translation>Séparation auto. gauche/droite</translation>
    </message>
    <message>
        <source>Ancient books</source>
        <translation>Livres anciens</translation>
    </message>
    <message>
        <source>Finger-cots</source>
        <translation>Suppression des doigts</translation>
    </message>
    <message>
        <source>Identification Mode</source>
        <translation>Mode pièce d&apos;identité</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Séparer</translation>
    </message>
    <message>
        <source>Merge up and down</source>
        <translation>Fusionner haut et bas</translation>
    </message>
    <message>
        <source>Merge left and right</source>
        <translation>Fusionner gauche et droite</translation>
    </message>
    <message>
        <source>Document Mode</source>
        <translation>Mode document</translation>
    </message>
    <message>
        <source>Auto preview</source>
        <translation>Aperçu automatique</translation>
    </message>
    <message>
        <source>Hole filling</source>
        <translation>Bouchage des trous</translation>
    </message>
    <message>
        <source>Correct text direction</source>
        <translation>Corriger l&apos;orientation du texte</translation>
    </message>
    <message>
        <source>Remove black borders</source>
        <translation>Supprimer les bords noirs</translation>
    </message>
</context>
<context>
    <name>ISelectPreviewWidget</name>
    <message>
        <source>Click anywhere with the mouse to exit the preview</source>
        <translation>Cliquez n&apos;importe où pour quitter l&apos;aperçu</translation>
    </message>
    <message>
        <source>Please manually box select the preview area</source>
        <translation>Encadrez manuellement la zone d&apos;aperçu</translation>
    </message>
</context>
<context>
    <name>ISettingFrame</name>
    <message>
        <source>Global Settings</source>
        <translation>Paramètres généraux</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Stockage</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Filigrane</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Raccourcis</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Software name:</source>
        <translation>Nom du logiciel :</translation>
    </message>
    <message>
        <source>Software version:</source>
        <translation>Version du logiciel :</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Mettre à jour le logiciel</translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation>Mettre à niveau le micrologiciel</translation>
    </message>
    <message>
        <source>Language settings</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Scanning sound</source>
        <translation>Son de numérisation</translation>
    </message>
    <message>
        <source>Not play</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Image editing backup settings</source>
        <translation>Sauvegarde avant modification des images</translation>
    </message>
    <message>
        <source>Ask every time before editing</source>
        <translation>Demander avant chaque modification</translation>
    </message>
    <message>
        <source>Automatic backup by default</source>
        <translation>Toujours sauvegarder automatiquement</translation>
    </message>
    <message>
        <source>No backup by default</source>
        <translation>Ne jamais sauvegarder</translation>
    </message>
    <message>
        <source>Image format settings</source>
        <translation>Format des images</translation>
    </message>
    <message>
        <source>Video format settings</source>
        <translation>Format des vidéos</translation>
    </message>
    <message>
        <source>MJPG Compression ratio</source>
        <translation>Taux de compression MJPG</translation>
    </message>
    <message>
        <source>Compression ratio:</source>
        <translation>Taux de compression :</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Faible</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>Optimal</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Value:</source>
        <translation>Valeur :</translation>
    </message>
    <message>
        <source>Restart the software, to activate the language setting.</source>
        <translation>Redémarrez le logiciel pour appliquer la langue.</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Numérisation</translation>
    </message>
    <message>
        <source>File storage path</source>
        <translation>Emplacement des fichiers</translation>
    </message>
    <message>
        <source>Images:</source>
        <translation>Images :</translation>
    </message>
    <message>
        <source>Videos:</source>
        <translation>Vidéos :</translation>
    </message>
    <message>
        <source>Document:</source>
        <translation>Documents :</translation>
    </message>
    <message>
        <source>Modify directory</source>
        <translation>Changer de dossier</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Automatically generate image folders with date</source>
        <translation>Créer automatiquement des dossiers d&apos;images datés</translation>
    </message>
    <message>
        <source>Naming rules</source>
        <translation>Règle de nommage</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>Préfixe</translation>
    </message>
    <message>
        <source>Number start</source>
        <translation>Numéro de départ</translation>
    </message>
    <message>
        <source>Number length</source>
        <translation>Longueur du numéro</translation>
    </message>
    <message>
        <source>Number increment</source>
        <translation>Incrément</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Processing file, unable to modify image path!</source>
        <translation>Traitement en cours, impossible de changer le dossier des images !</translation>
    </message>
    <message>
        <source>The cached data will be all cleared. Are you sure to change the storage path?</source>
        <translation>Toutes les données en cache seront effacées. Changer l&apos;emplacement d&apos;enregistrement ?</translation>
    </message>
    <message>
        <source>Confirm modification?</source>
        <translation>Confirmer la modification ?</translation>
    </message>
    <message>
        <source>Watermark content:</source>
        <translation>Texte du filigrane :</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Saisissez le texte du filigrane</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Date et heure</translation>
    </message>
    <message>
        <source>Watermark font:</source>
        <translation>Police du filigrane :</translation>
    </message>
    <message>
        <source>Watermark size:</source>
        <translation>Taille du filigrane :</translation>
    </message>
    <message>
        <source>Watermark color:</source>
        <translation>Couleur du filigrane :</translation>
    </message>
    <message>
        <source>Watermark position:</source>
        <translation>Position du filigrane :</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centré</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>En bas à gauche</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>En bas à droite</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>En haut à gauche</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>En haut à droite</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparence :</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Vérification...</translation>
    </message>
    <message>
        <source>%1 is a file, not a folder</source>
        <translation>%1 est un fichier, pas un dossier</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>Les images ne peuvent pas être enregistrées dans %1 : %2</translation>
    </message>
    <message>
        <source>the folder is not a full path</source>
        <translation>le dossier n&apos;est pas un chemin complet</translation>
    </message>
    <message>
        <source>Choose one folder; the name field holds several: %1</source>
        <translation>Choisissez un seul dossier ; le champ du nom en contient plusieurs : %1</translation>
    </message>
    <message>
        <source>No single folder was chosen.</source>
        <translation>Aucun dossier unique n&apos;a été choisi.</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>The videos cannot be saved in %1: %2</source>
        <translation>Les vidéos ne peuvent pas être enregistrées dans %1 : %2</translation>
    </message>
    <message>
        <source>The documents cannot be saved in %1: %2</source>
        <translation>Les documents ne peuvent pas être enregistrés dans %1 : %2</translation>
    </message>
</context>
<context>
    <name>ISmallCamera</name>
    <message>
        <source>Merge photos</source>
        <translation>Fusionner les photos</translation>
    </message>
    <message>
        <source>Switch camera</source>
        <translation>Changer de caméra</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Secondary camera not recognized</source>
        <translation>Caméra secondaire non reconnue</translation>
    </message>
</context>
<context>
    <name>ISoftwareUpgrader</name>
    <message>
        <source>App ID or version is empty</source>
        <translation>L&apos;identifiant ou la version de l&apos;application est vide</translation>
    </message>
    <message>
        <source>Network Error: %1</source>
        <translation>Erreur réseau : %1</translation>
    </message>
    <message>
        <source>The update address must use HTTPS</source>
        <translation>L&apos;adresse de mise à jour doit utiliser HTTPS</translation>
    </message>
    <message>
        <source>Failed to parse version.json or app not found</source>
        <translation>Impossible d&apos;analyser version.json ou application introuvable</translation>
    </message>
    <message>
        <source>Server file list is incomplete</source>
        <translation>La liste des fichiers du serveur est incomplète</translation>
    </message>
    <message>
        <source>Server file list is empty</source>
        <translation>La liste des fichiers du serveur est vide</translation>
    </message>
    <message>
        <source>Failed to download or save file: %1</source>
        <translation>Échec du téléchargement ou de l&apos;enregistrement du fichier : %1</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>Hôte %1 introuvable</translation>
    </message>
    <message>
        <source>Failed to verify file: %1</source>
        <translation>Échec de la vérification du fichier : %1</translation>
    </message>
    <message>
        <source>No data received for %1 s</source>
        <translation>Aucune donnée reçue pendant %1 s</translation>
    </message>
</context>
<context>
    <name>ISpotlightWidget</name>
    <message>
        <source>Shape</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>ISwitchButton</name>
    <message>
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
</context>
<context>
    <name>ITempWidget</name>
    <message>
        <source>Processing...</source>
        <translation>Traitement en cours...</translation>
    </message>
</context>
<context>
    <name>ITextElementToolBar</name>
    <message>
        <source>color</source>
        <translation>couleur</translation>
    </message>
    <message>
        <source>bold</source>
        <translation>gras</translation>
    </message>
    <message>
        <source>italic</source>
        <translation>italique</translation>
    </message>
    <message>
        <source>underline</source>
        <translation>souligné</translation>
    </message>
</context>
<context>
    <name>IThicknessFrame</name>
    <message>
        <source>1 thickness</source>
        <translation>Épaisseur 1</translation>
    </message>
    <message>
        <source>3 thickness</source>
        <translation>Épaisseur 3</translation>
    </message>
    <message>
        <source>5 thickness</source>
        <translation>Épaisseur 5</translation>
    </message>
    <message>
        <source>7 thickness</source>
        <translation>Épaisseur 7</translation>
    </message>
    <message>
        <source>10 thickness</source>
        <translation>Épaisseur 10</translation>
    </message>
    <message>
        <source>20 thickness</source>
        <translation>Épaisseur 20</translation>
    </message>
    <message>
        <source>30 thickness</source>
        <translation>Épaisseur 30</translation>
    </message>
</context>
<context>
    <name>ITimelapseFrame</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Please select a delayed shooting timing time</source>
        <translation>Choisissez l&apos;intervalle du time-lapse</translation>
    </message>
</context>
<context>
    <name>ITimerWidget</name>
    <message>
        <source>Recording...</source>
        <translation>Enregistrement...</translation>
    </message>
    <message>
        <source>Screen recording failed to initialize, please check...</source>
        <translation>Échec de l&apos;initialisation de l&apos;enregistrement d&apos;écran, vérifiez...</translation>
    </message>
    <message>
        <source>Frame(%1)</source>
        <translation>Images (%1)</translation>
    </message>
    <message>
        <source>Timelapse...</source>
        <translation>Time-lapse...</translation>
    </message>
    <message>
        <source>Thumbnail(%1)</source>
        <translation>Photos (%1)</translation>
    </message>
    <message>
        <source>Continuous...</source>
        <translation>Rafale...</translation>
    </message>
    <message>
        <source>Auto Scan...</source>
        <translation>Numérisation auto...</translation>
    </message>
    <message>
        <source>Screen recording is abnormal...</source>
        <translation>Anomalie de l&apos;enregistrement d&apos;écran...</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
</context>
<context>
    <name>ITranslateWidget</name>
    <message>
        <source>Exit AI photo translation</source>
        <translation>Quitter la traduction photo IA</translation>
    </message>
    <message>
        <source>AI Photo Translation Preview</source>
        <translation>Aperçu de la traduction photo IA</translation>
    </message>
    <message>
        <source>Click snap button for AI picture translation</source>
        <translation>Cliquez sur le bouton de prise de vue pour traduire l&apos;image par IA</translation>
    </message>
    <message>
        <source>Photo translation failed, please check if the network connection is normal</source>
        <translation>Échec de la traduction de la photo, vérifiez la connexion réseau</translation>
    </message>
</context>
<context>
    <name>ITransparentFrame</name>
    <message>
        <source>Transparency:</source>
        <translation>Transparence :</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
</context>
<context>
    <name>IUnifiedFormatWidget</name>
    <message>
        <source>A3-Horizontal</source>
        <translation>A3 paysage</translation>
    </message>
    <message>
        <source>A3-Vertical</source>
        <translation>A3 portrait</translation>
    </message>
    <message>
        <source>A4-Horizontal</source>
        <translation>A4 paysage</translation>
    </message>
    <message>
        <source>A4-Vertical</source>
        <translation>A4 portrait</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>No Change</source>
        <translation>Aucun changement</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Overspread</source>
        <translation>Remplir</translation>
    </message>
    <message>
        <source>Top Edges</source>
        <translation>Aligner en haut</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centré</translation>
    </message>
    <message>
        <source>Bottom Edges</source>
        <translation>Aligner en bas</translation>
    </message>
    <message>
        <source>Align Left</source>
        <translation>Aligner à gauche</translation>
    </message>
    <message>
        <source>Align Right</source>
        <translation>Aligner à droite</translation>
    </message>
    <message>
        <source>Background Settings</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>DPI</source>
        <translation>DPI</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Content Position</source>
        <translation>Position du contenu</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Verticale</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontale</translation>
    </message>
    <message>
        <source>Adjustment</source>
        <translation>Ajustement</translation>
    </message>
    <message>
        <source>Unified size</source>
        <translation>Taille uniforme</translation>
    </message>
</context>
<context>
    <name>IUpdateConfirmFrame</name>
    <message>
        <source>Update Available</source>
        <translation>Mise à jour disponible</translation>
    </message>
    <message>
        <source>New version %1 detected. Do you want to upgrade?</source>
        <translation>Nouvelle version %1 détectée. Voulez-vous mettre à niveau ?</translation>
    </message>
    <message>
        <source>Skip version</source>
        <translation>Ignorer cette version</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>IUsbBurnerWin</name>
    <message>
        <source>Failed to read firmware</source>
        <translation>Impossible de lire le micrologiciel</translation>
    </message>
    <message>
        <source>Can&apos;t find device</source>
        <translation>Appareil introuvable</translation>
    </message>
    <message>
        <source>Burn already in progress</source>
        <translation>Flashage déjà en cours</translation>
    </message>
    <message>
        <source>Failed to create upgrade thread</source>
        <translation>Impossible de créer le fil de mise à niveau</translation>
    </message>
    <message>
        <source>Upgrade failed</source>
        <translation>Échec de la mise à niveau</translation>
    </message>
</context>
<context>
    <name>IViewImglist</name>
    <message>
        <source>Pdf composite</source>
        <translation>Assembler en PDF</translation>
    </message>
    <message>
        <source>Picture printing</source>
        <translation>Impression d&apos;images</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Ouvrir le dossier</translation>
    </message>
    <message>
        <source>Please select an image file first!</source>
        <translation>Sélectionnez d&apos;abord un fichier image !</translation>
    </message>
    <message>
        <source>The picture could not be saved...</source>
        <translation>Impossible d&apos;enregistrer l&apos;image...</translation>
    </message>
</context>
<context>
    <name>IVisualizer</name>
    <message>
        <source>More settings</source>
        <translation>Plus de réglages</translation>
    </message>
    <message>
        <source>Take Pictures</source>
        <translation>Prendre une photo</translation>
    </message>
    <message>
        <source>See more features</source>
        <translation>Plus de fonctions</translation>
    </message>
    <message>
        <source>Timelapse</source>
        <translation>Time-lapse</translation>
    </message>
    <message>
        <source>Screen Recording</source>
        <translation>Enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>No device found, please verify the connection of the device...</source>
        <translation>Aucun appareil trouvé, vérifiez sa connexion...</translation>
    </message>
    <message>
        <source>Failed to open the device, please verify the device...</source>
        <translation>Impossible d&apos;ouvrir l&apos;appareil, vérifiez-le...</translation>
    </message>
    <message>
        <source>Failed to set the parameter of the device, please verify the device...</source>
        <translation>Impossible de régler les paramètres de l&apos;appareil, vérifiez-le...</translation>
    </message>
    <message>
        <source>Failed to open the preview of the device, please verify the device...</source>
        <translation>Impossible d&apos;ouvrir l&apos;aperçu de l&apos;appareil, vérifiez-le...</translation>
    </message>
    <message>
        <source>Successfully!</source>
        <translation>Réussi !</translation>
    </message>
    <message>
        <source>No image is generated after processing...</source>
        <translation>Aucune image produite après le traitement...</translation>
    </message>
    <message>
        <source>PDF file saved successfully!</source>
        <translation>Fichier PDF enregistré !</translation>
    </message>
    <message>
        <source>Stop timelapse</source>
        <translation>Arrêter le time-lapse</translation>
    </message>
    <message>
        <source>Pause timelapse</source>
        <translation>Suspendre le time-lapse</translation>
    </message>
    <message>
        <source>Resume timelapse</source>
        <translation>Reprendre le time-lapse</translation>
    </message>
    <message>
        <source>Current resolution: 1920*1080</source>
        <translation>Résolution actuelle : 1920*1080</translation>
    </message>
    <message>
        <source>You have entered delayed photography mode</source>
        <translation>Vous êtes passé en mode time-lapse</translation>
    </message>
    <message>
        <source>Stop screen recording</source>
        <translation>Arrêter l&apos;enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>Pause screen recording</source>
        <translation>Suspendre l&apos;enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>Resume screen recording</source>
        <translation>Reprendre l&apos;enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>You have entered screen recording mode</source>
        <translation>Vous êtes passé en mode enregistrement d&apos;écran</translation>
    </message>
    <message>
        <source>Stop continuous shooting</source>
        <translation>Arrêter la rafale</translation>
    </message>
    <message>
        <source>Pause continuous shooting</source>
        <translation>Suspendre la rafale</translation>
    </message>
    <message>
        <source>Resume continuous shooting</source>
        <translation>Reprendre la rafale</translation>
    </message>
    <message>
        <source>You are in continuous shooting mode</source>
        <translation>Vous êtes en mode rafale</translation>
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
        <translation>Mise au point automatique</translation>
    </message>
    <message>
        <source>Image calibration</source>
        <translation>Correction de l&apos;image</translation>
    </message>
    <message>
        <source>Secondary camera</source>
        <translation>Caméra secondaire</translation>
    </message>
    <message>
        <source>Comparison</source>
        <translation>Comparaison</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Figer</translation>
    </message>
    <message>
        <source>Auto edging</source>
        <translation>Détourage automatique</translation>
    </message>
    <message>
        <source>Select preview</source>
        <translation>Aperçu d&apos;une zone</translation>
    </message>
    <message>
        <source>Reading Aid</source>
        <translation>Aide à la lecture</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>Projecteur</translation>
    </message>
    <message>
        <source>Magnifier</source>
        <translation>Loupe</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Flip</source>
        <translation>Retourner</translation>
    </message>
    <message>
        <source>Photo translation</source>
        <translation>Traduction photo</translation>
    </message>
</context>
<context>
    <name>IVisualizerPopupbar</name>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Screen capture</source>
        <translation>Capture d&apos;écran</translation>
    </message>
    <message>
        <source>Partial capture</source>
        <translation>Capture partielle</translation>
    </message>
    <message>
        <source>Continuous capture</source>
        <translation>Capture en rafale</translation>
    </message>
    <message>
        <source>Capture to clipboard</source>
        <translation>Capturer dans le presse-papiers</translation>
    </message>
</context>
<context>
    <name>IWatermarkWidget</name>
    <message>
        <source>Time</source>
        <translation>Date et heure</translation>
    </message>
    <message>
        <source>Please enter the text with watermark</source>
        <translation>Saisissez le texte du filigrane</translation>
    </message>
    <message>
        <source>Centered</source>
        <translation>Centré</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>En bas à gauche</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>En bas à droite</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>En haut à gauche</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>En haut à droite</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Filigrane</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>Texte :</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Police :</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Taille :</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Couleur :</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position :</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparence :</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>Image processing in progress. Exiting will discard unfinished images. Exit anyway?</source>
        <translation>Traitement d&apos;images en cours. Quitter abandonnera les images non terminées. Quitter quand même ?</translation>
    </message>
    <message>
        <source>The pictures cannot be saved in %1: %2</source>
        <translation>Les images ne peuvent pas être enregistrées dans %1 : %2</translation>
    </message>
    <message>
        <source>The video cannot be saved in %1: %2</source>
        <translation>La vidéo ne peut pas être enregistrée dans %1 : %2</translation>
    </message>
    <message>
        <source>The folder %1 cannot be used now: %2. For this run %3 is used; the next start tries %1 again.</source>
        <translation>Le dossier %1 ne peut pas être utilisé pour l&apos;instant : %2. Pour cette session, %3 est utilisé ; le prochain démarrage réessaiera %1.</translation>
    </message>
</context>
<context>
    <name>OcrLanguages</name>
    <message>
        <source>Simplified Chinese;English</source>
        <translation>Chinois simplifié;anglais</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>Chinois simplifié</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Anglais</translation>
    </message>
    <message>
        <source>Traditional Chinese;English</source>
        <translation>Chinois traditionnel;anglais</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>Chinois traditionnel</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autre</translation>
    </message>
</context>
<context>
    <name>PageMetadata</name>
    <message>
        <source>its EXIF is left out: it is larger than a JPEG segment can hold</source>
        <translation>son EXIF est omis : il est plus grand que ce qu&apos;un segment JPEG peut contenir</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than a JPEG segment can hold</source>
        <translation>une partie de son EXIF est omise : entier, il est plus grand que ce qu&apos;un segment JPEG peut contenir</translation>
    </message>
    <message>
        <source>its EXIF is left out: it cannot be read</source>
        <translation>son EXIF est omis : il ne peut pas être lu</translation>
    </message>
    <message>
        <source>its colour profile is left out: it cannot be read</source>
        <translation>son profil de couleur est omis : il ne peut pas être lu</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: it is damaged</source>
        <translation>une partie de son EXIF est omise : il est endommagé</translation>
    </message>
    <message>
        <source>its EXIF is left out: it is larger than the 8 MB the program keeps</source>
        <translation>son EXIF est omis : il est plus grand que les 8 Mo que le programme conserve</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: all of it is larger than the 8 MB the program keeps</source>
        <translation>une partie de son EXIF est omise : entier, il est plus grand que les 8 Mo que le programme conserve</translation>
    </message>
    <message>
        <source>part of its EXIF is left out: fields of 8-byte integers, which only a BigTIFF holds</source>
        <translation>une partie de son EXIF est omise : des champs d&apos;entiers de 8 octets, que seul un BigTIFF peut contenir</translation>
    </message>
    <message>
        <source>its colour profile is left out: it is larger than the 16 MB the program keeps</source>
        <translation>son profil de couleur est omis : il est plus grand que les 16 Mo que le programme conserve</translation>
    </message>
    <message>
        <source>its XMP is left out: the program does not keep XMP</source>
        <translation>son XMP est omis : le programme ne conserve pas le XMP</translation>
    </message>
    <message>
        <source>its IPTC is left out: the program does not keep IPTC</source>
        <translation>son IPTC est omis : le programme ne conserve pas l&apos;IPTC</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>The file&apos;s name is not valid text on this system: rename the file to open it.</source>
        <translation>Le nom du fichier n&apos;est pas un texte valide sur ce système : renommez le fichier pour l&apos;ouvrir.</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete.</source>
        <translation>L&apos;image est endommagée ou incomplète.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Le fichier est vide.</translation>
    </message>
    <message>
        <source>The file cannot be opened.</source>
        <translation>Impossible d&apos;ouvrir le fichier.</translation>
    </message>
    <message>
        <source>The picture is too large to show: %1 x %2 pixels.</source>
        <translation>L&apos;image est trop grande pour être affichée : %1 x %2 pixels.</translation>
    </message>
    <message>
        <source>The file is not a picture this program can read.</source>
        <translation>Le fichier n&apos;est pas une image que ce programme peut lire.</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>Illisible</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Le fichier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>its compression (%1) is not supported</source>
        <translation>sa compression (%1) n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <source>its colour model (%1) is not supported</source>
        <translation>son modèle de couleur (%1) n&apos;est pas pris en charge</translation>
    </message>
    <message>
        <source>samples of %1 bits in format %2 are not supported</source>
        <translation>les échantillons de %1 bits au format %2 ne sont pas pris en charge</translation>
    </message>
    <message>
        <source>%1 samples a pixel are too few for its colour model</source>
        <translation>%1 échantillons par pixel sont trop peu pour son modèle de couleur</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.</source>
        <translation>L&apos;image (%1 x %2 pixels) est stockée en blocs trop grands pour être lus : %3 x %4 pixels.</translation>
    </message>
    <message>
        <source>This TIFF&apos;s layout cannot be read: %1.</source>
        <translation>La structure de ce TIFF ne peut pas être lue : %1.</translation>
    </message>
    <message>
        <source>Reading the picture was stopped.</source>
        <translation>La lecture de l&apos;image a été arrêtée.</translation>
    </message>
    <message>
        <source>The picture (%1 x %2 pixels) does not fit in the memory there is.</source>
        <translation>L&apos;image (%1 x %2 pixels) ne tient pas dans la mémoire disponible.</translation>
    </message>
    <message>
        <source>a 12-bit JPEG</source>
        <translation>un JPEG 12 bits</translation>
    </message>
    <message>
        <source>a lossless JPEG</source>
        <translation>un JPEG sans perte</translation>
    </message>
    <message>
        <source>The picture is %1, which is not supported.</source>
        <translation>L&apos;image est %1, qui n&apos;est pas pris en charge.</translation>
    </message>
    <message>
        <source>a JPEG of %1 colour channels</source>
        <translation>un JPEG à %1 canaux de couleur</translation>
    </message>
    <message>
        <source>a BMP whose colour masks are not 8 bits each</source>
        <translation>un BMP dont les masques de couleur ne font pas 8 bits chacun</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>No space left on device</source>
        <translation>Aucun espace disponible sur le périphérique</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Quota de disque dépassé</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Fichier trop volumineux</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>Operation not permitted</source>
        <translation>Opération non autorisée</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>No such file or directory</source>
        <translation>Aucun fichier ou dossier de ce nom</translation>
    </message>
    <message>
        <source>Not a directory</source>
        <translation>N&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Est un dossier</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nom de fichier trop long</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Erreur d&apos;entrée/sortie</translation>
    </message>
    <message>
        <source>Resource temporarily unavailable</source>
        <translation>Ressource temporairement indisponible</translation>
    </message>
    <message>
        <source>Cannot allocate memory</source>
        <translation>Impossible d&apos;allouer de la mémoire</translation>
    </message>
</context>
<context>
    <name>UnfinishedUpdate</name>
    <message>
        <source>An update is being applied; the program starts again when it is done.</source>
        <translation>Une mise à jour est en cours d&apos;application ; le programme redémarrera une fois celle-ci terminée.</translation>
    </message>
    <message>
        <source>An interrupted update could not be finished or undone; the program starts as it is (see updater.log).</source>
        <translation>Une mise à jour interrompue n&apos;a pu être ni terminée ni annulée ; le programme démarre en l&apos;état (voir updater.log).</translation>
    </message>
    <message>
        <source>An interrupted update is finished first; the program starts again in a moment.</source>
        <translation>Une mise à jour interrompue est d&apos;abord terminée ; le programme redémarre dans un instant.</translation>
    </message>
    <message>
        <source>The Updater cannot be started (%1); the program starts on its files as they are.</source>
        <translation>Le programme de mise à jour ne peut pas être lancé (%1) ; le programme démarre avec ses fichiers en l&apos;état.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be written (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>La mise à jour n&apos;a pas été appliquée : le dossier du programme n&apos;est pas accessible en écriture (%1). Le programme démarre avec ses fichiers en l&apos;état ; le journal du programme de mise à jour est %2.</translation>
    </message>
    <message>
        <source>The update was not applied: the program folder cannot be locked (%1). The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>La mise à jour n&apos;a pas été appliquée : le dossier du programme ne peut pas être verrouillé (%1). Le programme démarre avec ses fichiers en l&apos;état ; le journal du programme de mise à jour est %2.</translation>
    </message>
    <message>
        <source>The update was not applied: %1 is not the Updater&apos;s lock file; updates apply once it is removed. The program starts on its files as they are; the Updater&apos;s log is %2.</source>
        <translation>La mise à jour n&apos;a pas été appliquée : %1 n&apos;est pas le fichier de verrou du programme de mise à jour ; les mises à jour s&apos;appliqueront une fois qu&apos;il aura été supprimé. Le programme démarre avec ses fichiers en l&apos;état ; le journal du programme de mise à jour est %2.</translation>
    </message>
</context>
</TS>
