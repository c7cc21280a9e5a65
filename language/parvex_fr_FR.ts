<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>WBParvex</name>
    <message>
        <source>Control Settings</source>
        <translation>Réglages de commande</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Étalonnage</translation>
    </message>
    <message>
        <source>Print Settings</source>
        <translation>Réglages d'impression</translation>
    </message>
    <message>
        <source>Print Heads</source>
        <translation>Têtes d'impression</translation>
    </message>
    <message>
        <source>Factory Config</source>
        <translation>Configuration usine</translation>
    </message>
    <message>
        <source>Off line</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Printer Control</source>
        <translation>Commande de l'imprimante</translation>
    </message>
    <message>
        <source>Failed to config plb file!</source>
        <translation>Échec de la configuration du fichier plb !</translation>
    </message>
    <message>
        <source>Upgrading...</source>
        <translation>Mise à jour...</translation>
    </message>
    <message>
        <source>Success to upgrade board, please restart printer!</source>
        <translation>Mise à jour de la carte réussie, veuillez redémarrer l'imprimante !</translation>
    </message>
    <message>
        <source>Initializing DSP,please wait!</source>
        <translation>Initialisation du DSP, veuillez patienter !</translation>
    </message>
    <message>
        <source>Initializing Head board,please wait!</source>
        <translation>Initialisation de la carte des têtes, veuillez patienter !</translation>
    </message>
    <message>
        <source>Ink supply is overtime!</source>
        <translation>Délai d'alimentation en encre dépassé !</translation>
    </message>
    <message>
        <source>keep wet operation failed.</source>
        <translation>Échec du maintien en humidité.</translation>
    </message>
    <message>
        <source>Print heads have been kept wet.</source>
        <translation>Les têtes d'impression ont été maintenues humides.</translation>
    </message>
    <message>
        <source>Print heads has left tray.</source>
        <translation>Les têtes d'impression ont quitté le bac.</translation>
    </message>
    <message>
        <source>Please restart the software before use.</source>
        <translation>Veuillez redémarrer le logiciel avant utilisation.</translation>
    </message>
</context>
<context>
    <name>QQuickPrint</name>
    <message>
        <source>Idle</source>
        <translation>Inactif</translation>
    </message>
    <message>
        <source>On line</source>
        <translation>En ligne</translation>
    </message>
    <message>
        <source>Off line</source>
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>  Print</source>
        <translation>  Imprimer</translation>
    </message>
    <message>
        <source>  Pause</source>
        <translation>  Pause</translation>
    </message>
    <message>
        <source>  Resume</source>
        <translation>  Reprendre</translation>
    </message>
    <message>
        <source>Printing...</source>
        <translation>Impression...</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>Terminating...</source>
        <translation>Arrêt...</translation>
    </message>
    <message>
        <source>Completing...</source>
        <translation>Achèvement...</translation>
    </message>
    <message>
        <source>Calibrating...</source>
        <translation>Étalonnage...</translation>
    </message>
    <message>
        <source>Printing is paused.</source>
        <translation>L'impression est en pause.</translation>
    </message>
    <message>
        <source>Printing is Resumed.</source>
        <translation>L'impression a repris.</translation>
    </message>
</context>
<context>
    <name>QStatusMessage</name>
    <message>
        <source>the software started.</source>
        <translation>le logiciel a démarré.</translation>
    </message>
</context>
<context>
    <name>WBParvexClass</name>
    <message>
        <source>Quick Print</source>
        <translation>Impression rapide</translation>
    </message>
</context>
</TS>
