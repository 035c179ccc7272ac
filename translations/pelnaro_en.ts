<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>FolderDialog</name>
    <message>
        <source>調べるフォルダを選んでください。
一覧のフォルダをダブルクリックするとその中へ移動し、クリックするとパス欄に入ります。
パス欄には直接入力もできます（現在のフォルダからの相対パスも可）。
存在しないフォルダを入力すると、作成するかどうかを尋ねます。</source>
        <translation>Choose the folder to scan.
Double-click a folder in the list to go into it; click it to put it in the path box.
You can also type a path into the path box (relative to the current folder, too).
If you type a folder that does not exist, you are asked whether to create it.</translation>
    </message>
    <message>
        <source>フォルダの選択</source>
        <translation>Choose a Folder</translation>
    </message>
</context>
<context>
    <name>LargestFilesModel</name>
    <message>
        <source>サイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>パス</source>
        <translation>Path</translation>
    </message>
</context>
<context>
    <name>LargestFilesWindow</name>
    <message>
        <source>大きいファイル</source>
        <translation>Largest files</translation>
    </message>
    <message>
        <source>このファイルのフォルダを開く</source>
        <translation>Open this file&apos;s folder</translation>
    </message>
    <message numerus="yes">
        <source>%1 個のファイル</source>
        <translation>
            <numerusform>%1 file</numerusform>
            <numerusform>%1 files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MessageText</name>
    <message>
        <source>ﾌｧｲﾙ %1 を作成できません</source>
        <translation>Cannot create the file %1</translation>
    </message>
    <message>
        <source>ｽﾄﾘｰﾑへの書き込みｴﾗｰ</source>
        <translation>Error writing to the stream</translation>
    </message>
    <message>
        <source>ﾃﾞｨﾚｸﾄﾘを作成することができません</source>
        <translation>Cannot create the folder</translation>
    </message>
    <message>
        <source>指定されたﾃﾞｨﾚｸﾄﾘが存在しません。作成しますか？</source>
        <translation>The folder does not exist. Create it?</translation>
    </message>
    <message>
        <source>結果を保存しました！
<byte value="xd"/>%1</source>
        <translation>The result was saved to
%1</translation>
    </message>
    <message>
        <source>結果をクリップボードに保存しました！</source>
        <translation>The result was copied to the clipboard.</translation>
    </message>
    <message>
        <source>結果が大きすぎるため、クリップボードに保存できません（上限 %1 MB）
ファイルに出力してください</source>
        <translation>The result is too large for the clipboard (at most %1 MB).
Write it to a file instead</translation>
    </message>
    <message>
        <source>ﾒﾓﾘが足りません</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ %1 を読み込めません
%2</source>
        <translation>Cannot read the file %1
%2</translation>
    </message>
</context>
<context>
    <name>ResultTableModel</name>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>サイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>構成比率</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>％</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>ShownSummary</name>
    <message numerus="yes">
        <source>%1 フォルダ</source>
        <translation>
            <numerusform>%1 folder</numerusform>
            <numerusform>%1 folders</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 ファイル</source>
        <translation>
            <numerusform>%1 file</numerusform>
            <numerusform>%1 files</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 バイト ( %2 KB / %3 MB / %4 GB ) </source>
        <translation>%1 bytes ( %2 KB / %3 MB / %4 GB ) </translation>
    </message>
    <message>
        <source>&#x3000;%1</source>
        <extracomment>The line&apos;s first character: a blank as wide as a character.</extracomment>
        <translation> %1</translation>
    </message>
    <message>
        <source>&#x3000;ディスク上のサイズ&#x3000;%1</source>
        <translation> Size on disk: %1</translation>
    </message>
    <message>
        <source>    処理中断！！</source>
        <translation>    Stopped!</translation>
    </message>
    <message>
        <source>処理中...&#x3000;&#x3000;</source>
        <translation>Scanning...  </translation>
    </message>
    <message>
        <source>アロケーションサイズ&#x3000;%1 バイト</source>
        <translation>Allocation unit: %1 bytes</translation>
    </message>
    <message>
        <source>取込元&#x3000;%1</source>
        <translation>Imported from: %1</translation>
    </message>
    <message>
        <source>処理が中断されました</source>
        <translation>The scan was stopped</translation>
    </message>
    <message>
        <source>開けるファイル数の上限に達したため、処理が中断されました</source>
        <translation>The scan was stopped: no more files could be opened</translation>
    </message>
</context>
<context>
    <name>TquorlForm</name>
    <message>
        <source>この列で並べ替え</source>
        <translation>Sort by this column</translation>
    </message>
    <message>
        <source>アプリケーションの終了</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>実行</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>quorlコマンドの実行</source>
        <translation>Choose a folder and scan it</translation>
    </message>
    <message>
        <source>処理を強制中断</source>
        <translation>Stop the scan</translation>
    </message>
    <message>
        <source>再実行</source>
        <translation>Rescan</translation>
    </message>
    <message>
        <source>現在のフォルダを再実行</source>
        <translation>Scan the current folder again</translation>
    </message>
    <message>
        <source>追加設定</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>追加設定欄を表示</source>
        <translation>Show the options panel</translation>
    </message>
    <message>
        <source>表示する階層を限定</source>
        <translation>Limit the levels shown</translation>
    </message>
    <message>
        <source>表示階層</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>結果を出力</source>
        <translation>Write the result</translation>
    </message>
    <message>
        <source>出力方法</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>実行後ファイル名を指定</source>
        <translation>Ask for a file name after the scan</translation>
    </message>
    <message>
        <source>検索対象フォルダに「quorl_result.txt」を作成</source>
        <translation>Create quorl_result.txt in the scanned folder</translation>
    </message>
    <message>
        <source>クリップボードにコピー</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>&#x3000;</source>
        <extracomment>The folder line before the first run: one blank as wide as a character.</extracomment>
        <translation> </translation>
    </message>
    <message>
        <source> フォルダ情報</source>
        <translation> Folder information</translation>
    </message>
    <message>
        <source>&#x3000;&#x3000;選択フォルダ</source>
        <translation>  Selected folder</translation>
    </message>
    <message>
        <source>このフォルダを再実行</source>
        <translation>Scan this folder</translation>
    </message>
    <message>
        <source>このフォルダを開く</source>
        <translation>Open this folder</translation>
    </message>
    <message>
        <source>保存ファイル名の指定</source>
        <translation>Save the Result As</translation>
    </message>
    <message>
        <source>大きいファイルの一覧</source>
        <translation>Largest files</translation>
    </message>
    <message>
        <source>ツリーマップを表示</source>
        <translation>Show treemap</translation>
    </message>
    <message>
        <source>ゴミ箱へ移動</source>
        <translation>Move to trash</translation>
    </message>
    <message>
        <source>次のフォルダをゴミ箱へ移動します。

%1

サイズ&#x3000;%2 KB</source>
        <translation>This folder goes to the trash:

%1

Size %2 KB</translation>
    </message>
    <message>
        <source>次のファイルをゴミ箱へ移動します。

%1

サイズ&#x3000;%2 バイト</source>
        <translation>This file goes to the trash:

%1

Size %2 bytes</translation>
    </message>
    <message>
        <source>このボリュームにはゴミ箱を作れません（%1）</source>
        <translation>no trash can be made on this volume (%1)</translation>
    </message>
    <message>
        <source>走査の後に別のものに変わっています</source>
        <translation>it has changed since the scan</translation>
    </message>
    <message>
        <source>カーネルの仮想ファイルシステム上にあります</source>
        <translation>it is on a kernel pseudo file system</translation>
    </message>
    <message>
        <source>%1 をゴミ箱へ移動できません
%2</source>
        <translation>%1 cannot be moved to the trash:
%2</translation>
    </message>
    <message>
        <source>Pelnaro&#x3000;V%1&#x3000;&#x3000;</source>
        <extracomment>The last status panel: the program&apos;s name and version, with room at its right end.</extracomment>
        <translation>Pelnaro V%1    </translation>
    </message>
</context>
<context>
    <name>TreemapView</name>
    <message>
        <source>実行が終わるとここにツリーマップが描かれます</source>
        <translation>The treemap is drawn here when a scan ends</translation>
    </message>
</context>
<context>
    <name>TreemapWindow</name>
    <message>
        <source>ツリーマップ</source>
        <translation>Treemap</translation>
    </message>
    <message>
        <source>フォルダにポインタを合わせると名前とサイズが出ます</source>
        <translation>Point at a folder to see its name and size</translation>
    </message>
    <message>
        <source>%1&#x3000;%2 KB</source>
        <translation>%1   %2 KB</translation>
    </message>
</context>
</TS>
