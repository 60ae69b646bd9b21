/*
 * Turns the English captions of the pictures into the chosen language and keeps a list of those it
 * has no wording for. SetArtLanguage stores one number for the whole program and ArtWord reads it
 * at each call, so it has to be set before the first caption is asked for. ArtWord works from the
 * fixed table below; a caption it cannot find goes back in English and into the list. Nothing here
 * empties that list, not even a change of language, so ReportUntranslatedArtWords tells most when
 * called after the last picture has been drawn.
 */
#include "art_words.h"

#include <algorithm>
#include <cstdio>

#include "text_translations.h"

namespace {

// Zero means English and is also the starting value, so captions come back unchanged until
// SetArtLanguage has chosen something else. From 1 upward, the number less one is the column in a
// table row: 1 reads the French text at index 0, 6 the Chinese one at index 5. Only SetArtLanguage
// writes it, and ArtWord relies on the range kept there when it indexes a row.
int Language = 0;
// English captions that ArtWord looked up in vain, each held once, in the order they were first
// met. A numbered caption is held without its number, so "NEW 5" and "NEW 6" would leave the
// single entry "NEW". A word spelt alike in all the languages, such as "OK" or "RIP", needs its
// row in the table all the same, or it would end up here.
std::vector<std::string> Untranslated;

// The picture words that are no text entry, short enough for a button: French,
// German, Italian, Spanish, Portuguese, Chinese.
const Translation PictureWords[] = {
    {"GANGS OF THE CITY", {"LES GANGS DE LA VILLE", "DIE BANDEN DER STADT", "LE BANDE DELLA CITTÀ", "LAS BANDAS DE LA CIUDAD", "AS GANGUES DA CIDADE", "城市幫派"}},
    {"PRESENTS", {"PRÉSENTE", "PRÄSENTIERT", "PRESENTA", "PRESENTA", "APRESENTA", "出品"}},
    {"NEW GAME", {"NOUVELLE PARTIE", "NEUES SPIEL", "NUOVA PARTITA", "NUEVA PARTIDA", "NOVO JOGO", "新遊戲"}},
    {"NETWORK GAME", {"PARTIE EN RÉSEAU", "NETZWERKSPIEL", "PARTITA IN RETE", "PARTIDA EN RED", "JOGO EM REDE", "網路遊戲"}},
    {"SAVED GAMES", {"PARTIES SAUVÉES", "SPIELSTÄNDE", "PARTITE SALVATE", "PARTIDAS GUARDADAS", "JOGOS SALVOS", "存檔"}},
    {"LOAD AND SAVE", {"CHARGER ET SAUVER", "LADEN UND SPEICHERN", "CARICA E SALVA", "CARGAR Y GUARDAR", "CARREGAR E SALVAR", "載入與儲存"}},
    {"OPTIONS", {"OPTIONS", "OPTIONEN", "OPZIONI", "OPCIONES", "OPÇÕES", "選項"}},
    {"GAME OPTIONS", {"OPTIONS DU JEU", "SPIELOPTIONEN", "OPZIONI DI GIOCO", "OPCIONES DE JUEGO", "OPÇÕES DO JOGO", "遊戲選項"}},
    {"PAUSED", {"EN PAUSE", "PAUSE", "IN PAUSA", "EN PAUSA", "PAUSADO", "暫停中"}},
    {"GANG", {"GANG", "BANDE", "BANDA", "BANDA", "GANGUE", "幫派"}},
    {"CHOSEN", {"CHOISI", "GEWÄHLT", "SCELTA", "ELEGIDA", "ESCOLHIDA", "已選定"}},
    {"HEADQUARTERS", {"QUARTIER GÉNÉRAL", "HAUPTQUARTIER", "QUARTIER GENERALE", "CUARTEL GENERAL", "QUARTEL-GENERAL", "總部"}},
    {"HQ", {"QG", "HQ", "QG", "CG", "QG", "總部"}},
    {"BEING BUILT", {"EN CHANTIER", "IM BAU", "IN COSTRUZIONE", "EN OBRAS", "EM OBRAS", "建造中"}},
    {"HOSPITAL", {"HÔPITAL", "KLINIK", "OSPEDALE", "HOSPITAL", "HOSPITAL", "醫院"}},
    {"CITY HALL", {"MAIRIE", "RATHAUS", "MUNICIPIO", "AYUNTAMIENTO", "PREFEITURA", "市政廳"}},
    {"MISSIONS", {"MISSIONS", "AUFTRÄGE", "MISSIONI", "MISIONES", "MISSÕES", "任務"}},
    {"MESSAGES", {"MESSAGES", "MELDUNGEN", "MESSAGGI", "MENSAJES", "MENSAGENS", "訊息"}},
    {"HOUSES", {"MAISONS", "HÄUSER", "CASE", "CASAS", "CASAS", "房屋"}},
    {"ESTATE AGENT", {"AGENT IMMOBILIER", "MAKLER", "AGENTE IMMOBILIARE", "AGENTE INMOBILIARIO", "CORRETOR", "地產經紀"}},
    {"TENANTS", {"FOYERS", "MIETER", "ABITANTI", "VECINOS", "VIZINHOS", "租戶"}},
    {"CONDEMNED", {"CONDAMNÉE", "ABBRUCHREIF", "CONDANNATA", "EN RUINA", "CONDENADA", "危樓"}},
    {"EMPTY", {"VIDE", "LEER", "VUOTA", "VACÍA", "VAZIA", "空置"}},
    {"FLOODED", {"INONDÉE", "ÜBERFLUTET", "ALLAGATA", "INUNDADA", "INUNDADA", "淹水"}},
    {"HAUNTED", {"HANTÉE", "SPUKHAUS", "INFESTATA", "ENCANTADA", "ASSOMBRADA", "鬧鬼"}},
    {"KIDNAP", {"RAPT", "ENTFÜHRUNG", "RAPIMENTO", "SECUESTRO", "SEQUESTRO", "綁架"}},
    {"ARSON", {"INCENDIE", "BRAND", "INCENDIO", "INCENDIO", "INCÊNDIO", "縱火"}},
    {"THEFT", {"VOL", "DIEBSTAHL", "FURTO", "ROBO", "ROUBO", "偷竊"}},
    {"JAILBREAK", {"ÉVASION", "AUSBRUCH", "EVASIONE", "FUGA", "FUGA", "劫獄"}},
    {"POSSESS", {"POSSESSION", "BESESSEN", "POSSESSIONE", "POSESIÓN", "POSSESSÃO", "附身"}},
    {"HIDE", {"CACHER", "VERSTECKEN", "NASCONDI", "OCULTAR", "ESCONDER", "隱身"}},
    {"STRIP", {"STRIP-TEASE", "STRIPTEASE", "SPOGLIARELLO", "STRIPTEASE", "STRIPTEASE", "脫衣舞"}},
    {"DISTRACT", {"DISTRAIRE", "ABLENKEN", "DISTRAZIONE", "DISTRAER", "DISTRAIR", "分心"}},
    {"WHIRL", {"TOURBILLON", "WIRBEL", "TURBINE", "TORBELLINO", "REDEMOINHO", "旋風"}},
    {"WRECK", {"CASSE", "ZERSTÖREN", "DISTRUGGI", "DESTROZAR", "DESTRUIR", "破壞"}},
    {"BOMB", {"BOMBE", "BOMBE", "BOMBA", "BOMBA", "BOMBA", "炸彈"}},
    {"FLOOD", {"INONDATION", "FLUT", "ALLAGAMENTO", "INUNDACIÓN", "INUNDAÇÃO", "淹水"}},
    {"INFESTED", {"INFESTÉE", "VERSEUCHT", "INVASA", "PLAGADA", "INFESTADA", "蟲害"}},
    {"FACTORY", {"USINE", "FABRIK", "FABBRICA", "FÁBRICA", "FÁBRICA", "工廠"}},
    {"NO FACTORY", {"PAS D'USINE", "KEINE FABRIK", "NIENTE FABBRICA", "SIN FÁBRICA", "SEM FÁBRICA", "沒有工廠"}},
    {"CEMENT", {"CIMENT", "ZEMENT", "CEMENTO", "CEMENTO", "CIMENTO", "水泥"}},
    {"BRICKS", {"BRIQUES", "ZIEGEL", "MATTONI", "LADRILLOS", "TIJOLOS", "磚塊"}},
    {"STEEL", {"ACIER", "STAHL", "ACCIAIO", "ACERO", "AÇO", "鋼材"}},
    {"GADGETS", {"GADGETS", "GERÄTE", "CONGEGNI", "APARATOS", "ENGENHOS", "器材"}},
    {"BUILDING SITE", {"CHANTIER", "BAUSTELLE", "CANTIERE", "OBRA", "OBRA", "工地"}},
    {"NEW TENANT", {"NOUVEAU LOCATAIRE", "NEUER MIETER", "NUOVO INQUILINO", "NUEVO INQUILINO", "NOVO INQUILINO", "新租戶"}},
    {"TOOLS", {"OUTILS", "WERKZEUG", "ATTREZZI", "HERRAMIENTAS", "FERRAMENTAS", "工具"}},
    {"ALL MEN", {"TOUS LES HOMMES", "ALLE MÄNNER", "TUTTI GLI UOMINI", "TODOS LOS HOMBRES", "TODOS OS HOMENS", "所有人手"}},
    {"WORKER", {"OUVRIER", "ARBEITER", "OPERAIO", "OBRERO", "OPERÁRIO", "工人"}},
    {"FIXER", {"AGENT", "MACHER", "TUTTOFARE", "APAÑADOR", "AJEITADOR", "掮客"}},
    {"GANGSTER", {"GANGSTER", "GANGSTER", "GANGSTER", "GÁNSTER", "GÂNGSTER", "黑幫分子"}},
    {"TENANT", {"LOCATAIRE", "MIETER", "INQUILINO", "INQUILINO", "INQUILINO", "租戶"}},
    {"PRIEST", {"PRÊTRE", "PRIESTER", "PRETE", "CURA", "PADRE", "牧師"}},
    {"SABOTEUR", {"SABOTEUR", "SABOTEUR", "SABOTATORE", "SABOTEADOR", "SABOTADOR", "破壞者"}},
    {"GHOST", {"FANTÔME", "GESPENST", "FANTASMA", "FANTASMA", "FANTASMA", "鬼魂"}},
    {"HOOD", {"VOYOU", "GANOVE", "TEPPISTA", "MATÓN", "MALANDRO", "流氓"}},
    {"HOOKER", {"FILLE", "DIRNE", "LUCCIOLA", "FULANA", "MERETRIZ", "流鶯"}},
    {"ZOMBIE", {"ZOMBIE", "ZOMBIE", "ZOMBI", "ZOMBI", "ZUMBI", "殭屍"}},
    {"POLICE", {"POLICE", "POLIZEI", "POLIZIA", "POLICÍA", "POLÍCIA", "警察"}},
    {"ROACH", {"CAFARD", "SCHABE", "BLATTA", "CUCARACHA", "BARATA", "蟑螂"}},
    {"DOG", {"CHIEN", "HUND", "CANE", "PERRO", "CÃO", "狗"}},
    {"DELIVERY", {"LIVRAISON", "LIEFERUNG", "CONSEGNA", "REPARTO", "ENTREGA", "送貨"}},
    {"WASTER", {"FAINÉANT", "NICHTSNUTZ", "FANNULLONE", "VAGO", "VADIO", "廢柴"}},
    {"BEACON", {"BALISE", "LEUCHTE", "FARO", "BALIZA", "SINALIZADOR", "信標"}},
    {"FIGHT", {"BAGARRE", "SCHLÄGEREI", "RISSA", "PELEA", "BRIGA", "打鬥"}},
    {"ROACHES", {"CAFARDS", "SCHABEN", "BLATTE", "CUCARACHAS", "BARATAS", "蟑螂"}},
    {"HOUSE", {"MAISON", "HAUS", "CASA", "CASA", "CASA", "房屋"}},
    {"BUILDING", {"TRAVAUX", "BAU", "LAVORI", "OBRAS", "OBRAS", "施工"}},
    {"FLOOD", {"INONDATION", "FLUT", "ALLAGAMENTO", "INUNDACIÓN", "ENCHENTE", "水災"}},
    {"PRISON", {"PRISON", "GEFÄNGNIS", "PRIGIONE", "PRISIÓN", "PRISÃO", "監獄"}},
    {"JAIL", {"CACHOT", "KNAST", "CARCERE", "CÁRCEL", "CADEIA", "牢房"}},
    {"COUNCIL", {"CONSEIL", "RAT", "CONSIGLIO", "CONCEJO", "CÂMARA", "議會"}},
    {"EAT", {"MANGER", "ESSEN", "MANGIARE", "COMER", "COMER", "餐"}},
    {"BAR", {"BAR", "BAR", "BAR", "BAR", "BAR", "酒吧"}},
    {"ROOMS", {"CHAMBRES", "ZIMMER", "CAMERE", "CUARTOS", "QUARTOS", "客房"}},
    {"DOCTOR", {"DOCTEUR", "ARZT", "DOTTORE", "MÉDICO", "MÉDICO", "醫生"}},
    {"FUNERAL", {"OBSÈQUES", "BESTATTER", "FUNERALI", "FUNERARIA", "FUNERÁRIA", "殯儀"}},
    {"HOTEL", {"HÔTEL", "HOTEL", "ALBERGO", "HOTEL", "HOTEL", "旅館"}},
    {"CINEMA", {"CINÉMA", "KINO", "CINEMA", "CINE", "CINEMA", "戲院"}},
    {"NEWS", {"JOURNAL", "ZEITUNG", "GIORNALE", "PRENSA", "JORNAL", "報社"}},
    {"CLUB", {"CLUB", "KLUB", "CLUB", "CLUB", "CLUBE", "俱樂部"}},
    {"BETS", {"PARIS", "WETTEN", "SCOMMESSE", "APUESTAS", "APOSTAS", "投注"}},
    {"WORKS", {"USINE", "WERK", "STABILIMENTO", "FÁBRICA", "USINA", "工場"}},
    {"CEMETERY", {"CIMETIÈRE", "FRIEDHOF", "CIMITERO", "CEMENTERIO", "CEMITÉRIO", "墓園"}},
    {"HOODS", {"VOYOUS", "GANOVEN", "TEPPISTI", "MATONES", "MALANDROS", "流氓"}},
    {"KEEP OUT", {"DÉFENSE D'ENTRER", "BETRETEN VERBOTEN", "VIETATO ENTRARE", "PROHIBIDO PASAR", "ENTRADA PROIBIDA", "禁止進入"}},
    {"CHAPEL", {"CHAPELLE", "KAPELLE", "CAPPELLA", "CAPILLA", "CAPELA", "教堂"}},
    {"GHOSTS", {"FANTÔMES", "GESPENSTER", "FANTASMI", "FANTASMAS", "FANTASMAS", "鬼魂"}},
    {"BOO", {"BOU", "BUH", "BÚ", "BU", "BU", "嚇"}},
    {"HOOKERS", {"FILLES", "DIRNEN", "LUCCIOLE", "FULANAS", "MERETRIZES", "流鶯"}},
    {"PARLOUR", {"SALON", "SALON", "SALOTTO", "SALÓN", "SALÃO", "沙龍"}},
    {"GARAGE", {"GARAGE", "GARAGE", "OFFICINA", "TALLER", "OFICINA", "車房"}},
    {"SHED", {"CABANE", "SCHUPPEN", "CAPANNO", "COBERTIZO", "GALPÃO", "棚屋"}},
    {"SITE", {"CHANTIER", "BAU", "CANTIERE", "OBRA", "OBRA", "工地"}},
    {"AID", {"SOINS", "HILFE", "SOCCORSO", "AUXILIO", "SOCORRO", "急救"}},
    {"CHAPTER", {"CHAPITRE", "KAPITEL", "CAPITOLO", "CAPÍTULO", "CAPÍTULO", "章"}},
    {"MISSION", {"MISSION", "AUFTRAG", "MISSIONE", "MISIÓN", "MISSÃO", "任務"}},
    {"GAME OVER", {"PERDU", "SPIEL AUS", "FINE", "FIN", "FIM", "遊戲結束"}},
    {"YOU LOSE", {"VOUS PERDEZ", "VERLOREN", "HAI PERSO", "HAS PERDIDO", "VOCÊ PERDEU", "你輸了"}},
    {"YOU WIN", {"VOUS GAGNEZ", "GEWONNEN", "HAI VINTO", "HAS GANADO", "VOCÊ VENCEU", "你贏了"}},
    {"ORDERS", {"ORDRES", "BEFEHLE", "ORDINI", "ÓRDENES", "ORDENS", "命令"}},
    {"SPEED", {"VITESSE", "TEMPO", "VELOCITÀ", "VELOCIDAD", "VELOCIDADE", "速度"}},
    {"WAIT", {"ATTENDRE", "WARTEN", "ASPETTA", "ESPERAR", "ESPERAR", "等待"}},
    {"DEMOLISH", {"DÉMOLIR", "ABREISSEN", "DEMOLIRE", "DERRIBAR", "DEMOLIR", "拆除"}},
    {"AUTO FIX", {"AUTO RÉPAR", "AUTO REPAR", "AUTO RIPAR", "AUTO REPAR", "AUTO REPAR", "巡修"}},
    {"GO HOME", {"RENTRER", "HEIM", "A CASA", "A CASA", "PARA CASA", "回家"}},
    {"FIND", {"TROUVER", "FINDEN", "TROVA", "BUSCAR", "ACHAR", "尋找"}},
    {"DESELECT", {"LIBÉRER", "ABWÄHLEN", "DESELEZ", "SOLTAR", "SOLTAR", "取消"}},
    {"WEAPONS", {"ARMES", "WAFFEN", "ARMI", "ARMAS", "ARMAS", "武器"}},
    {"CALL OFF", {"ANNULER", "ABBRECHEN", "ANNULLA", "ANULAR", "CANCELAR", "撤回"}},
    {"BACK", {"RETOUR", "ZURÜCK", "INDIETRO", "ATRÁS", "VOLTAR", "返回"}},
    {"UPGRADE", {"AMÉLIORER", "AUSBAUEN", "MIGLIORA", "MEJORAR", "MELHORAR", "升級"}},
    {"UPGRADE?", {"AMÉLIORER?", "AUSBAUEN?", "MIGLIORA?", "¿MEJORAR?", "MELHORAR?", "升級?"}},
    {"WAKE", {"RÉVEILLER", "WECKEN", "SVEGLIA", "DESPERTAR", "ACORDAR", "喚醒"}},
    {"SELL", {"VENDRE", "VERKAUFEN", "VENDI", "VENDER", "VENDER", "出售"}},
    {"REPAIR", {"RÉPARER", "REPARIEREN", "RIPARA", "REPARAR", "REPARAR", "修理"}},
    {"MAKE", {"FABRIQUER", "HERSTELLEN", "PRODUCI", "FABRICAR", "FABRICAR", "製造"}},
    {"STOP", {"ARRÊT", "STOPP", "FERMA", "PARAR", "PARAR", "停止"}},
    {"SEND OUT", {"ENVOYER", "AUSSENDEN", "MANDA FUORI", "ENVIAR", "ENVIAR", "派出"}},
    {"ACT", {"AGIR", "HANDELN", "AGISCI", "ACTUAR", "AGIR", "行動"}},
    {"RECALL", {"RAPPELER", "RÜCKRUF", "RICHIAMA", "LLAMAR", "CHAMAR", "召回"}},
    {"BUY", {"ACHETER", "KAUFEN", "COMPRA", "COMPRAR", "COMPRAR", "購買"}},
    {"LET", {"LOUER", "VERMIETEN", "AFFITTA", "ALQUILAR", "ALUGAR", "出租"}},
    {"UP", {"HAUT", "HOCH", "SU", "ARRIBA", "CIMA", "上"}},
    {"DOWN", {"BAS", "RUNTER", "GIÙ", "ABAJO", "BAIXO", "下"}},
    {"RELEASE", {"LIBÉRER", "FREILASSEN", "RILASCIA", "LIBERAR", "SOLTAR", "釋放"}},
    {"GO TO", {"ALLER À", "HINGEHEN", "VAI A", "IR A", "IR PARA", "前往"}},
    {"PAY TAX", {"PAYER", "STEUER", "PAGA TASSE", "PAGAR", "PAGAR", "繳稅"}},
    {"HELP", {"AIDE", "HILFE", "AIUTO", "AYUDA", "AJUDA", "說明"}},
    {"HINTS", {"INDICES", "HINWEISE", "SUGGERIM", "PISTAS", "DICAS", "提示"}},
    {"TIPS", {"CONSEILS", "TIPPS", "CONSIGLI", "CONSEJOS", "CONSELHOS", "秘訣"}},
    {"CHAT", {"CAUSER", "PLAUDERN", "CHAT", "CHARLA", "CONVERSA", "聊天"}},
    {"DETAILS", {"DÉTAILS", "DETAILS", "DETTAGLI", "DETALLES", "DETALHES", "詳情"}},
    {"PLACE", {"PLACER", "SETZEN", "PIAZZA", "COLOCAR", "COLOCAR", "放置"}},
    {"DOOR", {"PORTE", "TÜR", "PORTA", "PUERTA", "PORTA", "門口"}},
    {"SET", {"GROUPE", "GRUPPE", "GRUPPO", "GRUPO", "GRUPO", "組"}},
    {"SEND", {"ENVOYER", "SENDEN", "MANDA", "ENVIAR", "ENVIAR", "派遣"}},
    {"TO TENANT", {"LOCATAIRE", "ZU MIETER", "INQUILINO", "INQUILINO", "INQUILINO", "轉租戶"}},
    {"TO FIXER", {"AGENT", "ZU MACHER", "TUTTOFARE", "APAÑADOR", "AJEITADOR", "轉掮客"}},
    {"TO GANG", {"GANG", "ZUR BANDE", "BANDA", "BANDA", "GANGUE", "轉幫派"}},
    {"TO WORKER", {"OUVRIER", "ARBEITER", "OPERAIO", "OBRERO", "OPERÁRIO", "轉工人"}},
    {"HIRE", {"EMBAUCHER", "ANHEUERN", "ASSUMI", "CONTRATAR", "CONTRATAR", "僱用"}},
    {"LOAN", {"PRÊT", "KREDIT", "PRESTITO", "PRÉSTAMO", "EMPRÉSTIMO", "貸款"}},
    {"REPAY", {"REMBOURSER", "TILGEN", "RIPAGA", "DEVOLVER", "PAGAR", "還款"}},
    {"MONEY", {"ARGENT", "GELD", "SOLDI", "DINERO", "DINHEIRO", "金錢"}},
    {"PEOPLE", {"GENS", "LEUTE", "GENTE", "GENTE", "PESSOAS", "人口"}},
    {"GRAPH", {"GRAPHE", "DIAGRAMM", "GRAFICO", "GRÁFICO", "GRÁFICO", "圖表"}},
    {"BRIBE", {"SOUDOYER", "BESTECHEN", "CORROMPI", "SOBORNAR", "SUBORNAR", "賄賂"}},
    {"BARS", {"BARRES", "BALKEN", "BARRE", "BARRAS", "BARRAS", "長條"}},
    {"LINES", {"LIGNES", "LINIEN", "LINEE", "LÍNEAS", "LINHAS", "折線"}},
    {"CASH", {"ARGENT", "GELD", "CONTANTI", "EFECTIVO", "CAIXA", "現金"}},
    {"RENT", {"LOYER", "MIETE", "AFFITTO", "ALQUILER", "ALUGUEL", "租金"}},
    {"MEN", {"HOMMES", "MÄNNER", "UOMINI", "HOMBRES", "HOMENS", "人手"}},
    {"CRIME", {"CRIME", "VERBRECHEN", "CRIMINE", "CRIMEN", "CRIME", "罪案"}},
    {"MOOD", {"HUMEUR", "LAUNE", "UMORE", "ÁNIMO", "HUMOR", "心情"}},
    {"AREA", {"SURFACE", "FLÄCHE", "AREA", "SUPERFICIE", "ÁREA", "面積"}},
    {"PAUSE", {"PAUSE", "PAUSE", "PAUSA", "PAUSA", "PAUSA", "暫停"}},
    {"BRIEF", {"BRIEFING", "AUFTRAG", "BRIEFING", "ÓRDENES", "BRIEFING", "簡報"}},
    {"GROUND", {"TERRAIN", "GELÄNDE", "TERRENO", "TERRENO", "TERRENO", "地面"}},
    {"VIEW", {"VUE", "ANSICHT", "VISTA", "VISTA", "VISTA", "檢視"}},
    {"MESSAGE", {"MESSAGE", "MELDUNG", "AVVISO", "MENSAJE", "MENSAGEM", "訊息"}},
    {"BUILD", {"BÂTIR", "BAUEN", "EDIFICA", "EDIFICAR", "EDIFICAR", "建造"}},
    {"CITY", {"VILLE", "STADT", "CITTÀ", "CIUDAD", "CIDADE", "城市"}},
    {"ESTATES", {"TERRAINS", "BAULAND", "TERRENI", "TERRENOS", "TERRENOS", "地產"}},
    {"LIST", {"LISTE", "LISTE", "ELENCO", "LISTA", "LISTA", "清單"}},
    {"GO THERE", {"Y ALLER", "HINGEHEN", "VAI LÌ", "IR ALLÍ", "IR LÁ", "前往"}},
    {"OK", {"OK", "OK", "OK", "OK", "OK", "確定"}},
    {"NO", {"NON", "NEIN", "NO", "NO", "NÃO", "否"}},
    {"ON", {"OUI", "AN", "SÌ", "SÍ", "SIM", "開"}},
    {"OFF", {"NON", "AUS", "NO", "NO", "NÃO", "關"}},
    {"RIP", {"RIP", "RIP", "RIP", "RIP", "RIP", "安息"}},
    {"NEXT", {"SUIVANT", "WEITER", "AVANTI", "SIGUIENTE", "PRÓXIMO", "下一個"}},
    {"DINER", {"CASSE-CROÛTE", "IMBISS", "TAVOLA CALDA", "FONDA", "LANCHONETE", "小館"}},
    {"BOOZE", {"BISTROT", "KNEIPE", "OSTERIA", "TABERNA", "BOTECO", "酒館"}},
    {"KNOCK", {"MEUBLÉ", "ABSTEIGE", "LOCANDA", "PENSIÓN", "PENSÃO", "客棧"}},
    {"QUACK", {"CHARLATAN", "QUACKSALBER", "CIARLATANO", "CURANDERO", "CURANDEIRO", "郎中"}},
    {"UNDER", {"POMPES FUNÈBRES", "BESTATTER", "POMPE FUNEBRI", "FUNERARIA", "FUNERÁRIA", "殯儀館"}},
    {"FILMS", {"CINÉMA", "KINO", "CINEMA", "CINE", "CINEMA", "戲院"}},
    {"PAPER", {"JOURNAL", "ZEITUNG", "GIORNALE", "PERIÓDICO", "JORNAL", "報社"}},
    {"SPEAK", {"BAR CLANDESTIN", "FLÜSTERKNEIPE", "BISCA", "GARITO", "BAR SECRETO", "地下酒吧"}},
    {"HORSE", {"PARIS", "WETTBÜRO", "SCOMMESSE", "APUESTAS", "APOSTAS", "馬會"}},
};

}  // namespace

// A number outside 0 to TranslatedLanguages falls back to 0, so -1 gives English pictures and no
// error. The check matters because ArtWord uses the value as an array index without testing it
// again. The list of untranslated words is left alone, so words missed under an earlier language
// stay in it.
void SetArtLanguage(int language) { Language = language >= 0 && language <= TranslatedLanguages ? language : 0; }

// Gives the number in force after the range check, not the one asked for: after SetArtLanguage(-1)
// this returns 0.
int ArtLanguage() { return Language; }

// Tries the cheap and special cases first and the table last: text that needs no translation,
// fixed names, a word with a number behind it, then the whole caption as a table key. The order
// matters, since what reaches the end without a match is recorded as untranslated; a name or a
// bare number tested later would land in that list. A caption is matched as a whole and not word
// by word, so "SAVED GAMES" needs its own row.
std::string ArtWord(const std::string& english) {
  // Under English nothing is looked up, so nothing is recorded either, and a run in English alone
  // leaves the list empty. The second test lets through text made up only of digits, spaces and
  // the signs ? ! $, such as "$500" or "?". An empty caption passes here too, because a search in
  // it finds no other character. One letter is enough to go on: "UPGRADE?" is looked up with its
  // question mark and has a row of its own.
  if (Language == 0 || english.find_first_not_of("0123456789 ?!$") == std::string::npos) return english;
  // Names stay as they are.
  for (const char* name : {"BRICKFEUD", "QORV", "BRUTO"})
    if (english == name) return english;
  // "GANG 2", "SET 5": the word translated, the number kept.
  const size_t last = english.find_last_of(' ');
  // The npos test has to come first, as a caption without a space has no tail to cut off. For
  // "GANG 2" the last space is at 4 and only digits follow, so "GANG" is translated and " 2" is
  // put back with its space; in German that gives "BANDE 2". The call to itself sends the front
  // part through all the steps again, so "BRICKFEUD 2" keeps its name and "GANG 2 3" loses one
  // number at a time. It must end, as each call gets a shorter text. A caption ending in a space
  // is split here too.
  if (last != std::string::npos && english.find_first_not_of("0123456789", last + 1) == std::string::npos)
    return ArtWord(english.substr(0, last)) + english.substr(last);
  // The comparison is exact and minds capitals, so "Stop" does not find the row "STOP". The first
  // row that matches decides, which makes the order of the rows count wherever an English key
  // occurs more than once. Language is at least 1 here, since 0 has returned above, so the index
  // cannot go below zero: with 2, "STOP" takes text[1], "STOPP". The scan runs from the top for
  // each caption, which is cheap enough for a table of this size.
  for (const Translation& t : PictureWords)
    if (english == t.english) return t.text[Language - 1];
  // The search before the insertion keeps a caption that is drawn in many pictures from being
  // listed many times. A missing word is no error: the caller gets the English text back and the
  // picture is still drawn, so the list is the only trace of the gap.
  if (std::find(Untranslated.begin(), Untranslated.end(), english) == Untranslated.end()) Untranslated.push_back(english);
  return english;
}

// Hands out the list itself and not a copy. A later ArtWord call may add to it and move its
// elements, so iterators and references to single words should not be kept across such a call.
const std::vector<std::string>& UntranslatedArtWords() { return Untranslated; }

// Writes one line with the count and then the words, and leaves the list as it is, so a second
// call prints the same words again along with those added since.
void ReportUntranslatedArtWords() {
  // Without this return a run with nothing missing would still print a line with a count of 0.
  if (Untranslated.empty()) return;
  std::fprintf(stderr, "bfdatagen: %zu picture word(s) without a translation:", Untranslated.size());
  // Each word brings its own leading space, so the words follow the colon directly and the line
  // break is written once after the last. The quotes show where a caption of several words starts
  // and ends.
  for (const std::string& w : Untranslated) std::fprintf(stderr, " \"%s\"", w.c_str());
  std::fprintf(stderr, "\n");
}
